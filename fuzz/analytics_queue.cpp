// The analytics queue the profile keeps under "ANALYTICS_EVENT_CACHE" (a JSON list of
// events waiting for the platform) and the desktop platform's events file, one JSON line per
// event, with the upload cursor next to it. Whatever they hold (a crash mid-write, a hand
// edit, another build's records), the queue loads or is dropped with a log line, is sent in
// order and then deleted, every line the game appends is whole JSON, and the batch the
// server receives is a JSON object with a list of events.
//
// Input, cut at NUL bytes: the stored queue, the events file, the upload cursor text.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "Loopback.h"
#include "engine/device/DeviceClock.h"
#include "engine/net/HttpClient.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/DesktopAnalyticsPlatform.h"

using namespace rb;
namespace fs = std::filesystem;

namespace {
fuzz::ScratchDir* gDir;
fuzz::Loopback* gServer;
std::shared_ptr<net::HttpClient> gHttp;
World* gWorld;

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  gDir = new fuzz::ScratchDir();
  gServer = new fuzz::Loopback();
  gHttp = std::make_shared<net::HttpClient>(net::HttpClient::Options{.workers = 1});
  gWorld = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::Fields(fuzz::AsText(data, size), 3, '\0');
  const fs::path dir = fs::path(gDir->Path()) / "analytics";
  fs::create_directories(dir);
  const std::string events = (dir / "events.jsonl").string();
  WriteFile(events, f[1]);
  WriteFile((dir / "upload.cursor").string(), f[2]);
  gServer->SetReply({});

  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  PersistentStore& store = PersistentStore::Current();
  store.SetString(AnalyticsManager::kQueueKey, f[0]);
  device::FakeClock clock(DateTime::Civil(2024, 1, 10, 5, 0, 0), 420, 0);

  DesktopAnalyticsOptions o;
  o.dataDir = gDir->Path();
  o.uploadUrl = gServer->Url("/batch");
  o.deviceId = "fuzz-device";
  o.http = gHttp;
  auto platform = std::make_shared<DesktopAnalyticsPlatform>(o);
  const std::string before = ReadFile(events);
  {
    World& world = *gWorld;
    AnalyticsManager* analytics = nullptr;
    {
      BuildScope scope(world);
      analytics = &world.CreateObject("Analytics Manager").AddComponent<AnalyticsManager>();
      analytics->platform = platform;
      analytics->isPlatformReady = [] { return true; };
    }
    analytics->LogGameEvent("level_start", "level", "3");
    analytics->SetAnalyticsCollection(true);  // sends the queue, oldest first
    RB_FUZZ_CHECK(!store.HasKey(AnalyticsManager::kQueueKey), "a sent queue is deleted");
    RB_FUZZ_CHECK(analytics->eventQueue.empty(), "the whole queue is sent");
    fuzz::ClearWorld(world);
  }

  // Everything the game appended is one whole JSON object per line.
  const std::string after = ReadFile(events);
  RB_FUZZ_CHECK(after.size() > before.size() && after.compare(0, before.size(), before) == 0, "events are appended");
  std::istringstream added(after.substr(before.size()));
  for (std::string line; std::getline(added, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    RB_FUZZ_CHECK(!j.is_discarded() && j.is_object(), line);
  }

  // One upload round: the batch leaves, the answer comes back on the game thread.
  platform->Update();
  for (int i = 0; i < 20000 && platform->UploadInFlight(); ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    net::PumpMainThread();
  }
  RB_FUZZ_CHECK(!platform->UploadInFlight(), "an upload to a server that answers ends");
  if (gServer->Requests() > 0) {
    const std::string body = gServer->LastBody();
    const auto batch = nlohmann::json::parse(body, nullptr, false);
    RB_FUZZ_CHECK(batch.is_object() && batch.contains("events") && batch["events"].is_array() &&
                      !batch["events"].empty(),
                  body);
    for (const auto& e : batch["events"]) RB_FUZZ_CHECK(e.is_object(), body);
  }
  platform.reset();
  net::MainThread().Clear();
  return 0;
}
