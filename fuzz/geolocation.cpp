// The country check: the answer of an IP-geolocation service queried with
// "?fields=success,country,country_code". Whatever the service sends, the check reads it
// without failing; a country is kept only from an answer that says success and names both
// the country and its code, and it is kept as "<code>-<name>".
//
// Input: the answer's body.
#include <memory>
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
#include "services/BridgeController.h"
#include "services/GameFacts.h"

using namespace rb;

namespace {
fuzz::Loopback* gServer;
std::shared_ptr<net::HttpClient> gHttp;
int gWarnings = 0;
World* gWorld;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  gServer = new fuzz::Loopback();
  gHttp = std::make_shared<net::HttpClient>(net::HttpClient::Options{.workers = 1});
  // The check's own failure lines; other warnings of the gateway do not end an input.
  log::AddSink([](LogLevel level, std::string_view text) {
    const bool failure = text.find("CheckCountry Fail") != std::string_view::npos ||
                         text.find("Error: ") != std::string_view::npos;
    gWarnings += level == LogLevel::Warning && failure;
  });
  gWorld = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(fuzz::AsText(data, size));
  gServer->SetReply({.status = 200, .headers = {}, .body = body});
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  PersistentStore& store = PersistentStore::Current();
  GameFacts::Get().Reset();
  device::FakeClock clock(DateTime::Civil(2024, 1, 10, 5, 0, 0), 420, 0);
  {
    World& world = *gWorld;
    BridgeController* gateway = nullptr;
    {
      BuildScope scope(world);
      gateway = &world.CreateObject("Bridge Controller").AddComponent<BridgeController>();
      gateway->country.geoUrl = gServer->Url("/");
      gateway->country.http = gHttp;
      gateway->offlineMode = true;
      gateway->country.countryRetryDelay = [] { return 3600.0f; };  // one answer per input
    }
    // The check ends this input either by keeping a country or by a warning and a wait.
    const int warningsBefore = gWarnings;
    for (int i = 0; i < 20000 && !store.HasKey("MyCountry") && gWarnings == warningsBefore; ++i) {
      if (i > 2) std::this_thread::sleep_for(std::chrono::microseconds(50));
      clock.Advance(1.0 / 60.0);
      world.Step(1.0f / 60.0f);
      net::PumpMainThread();
    }
    RB_FUZZ_CHECK(store.HasKey("MyCountry") || gWarnings > warningsBefore, "the check reads every answer");

    if (store.HasKey("MyCountry")) {
      auto j = nlohmann::json::parse(body, nullptr, false);
      RB_FUZZ_CHECK(j.is_object(), body);
      const auto& s = j["success"];
      RB_FUZZ_CHECK((s.is_boolean() && s.get<bool>()) || (s.is_string() && s.get<std::string>() == "true"), body);
      RB_FUZZ_CHECK(!gateway->country.countryCode.empty(), body);
      const std::string kept = store.GetString("MyCountry");
      RB_FUZZ_CHECK(kept.compare(0, gateway->country.countryCode.size() + 1, gateway->country.countryCode + "-") == 0, kept);
    }
    fuzz::ClearWorld(world);
  }
  net::MainThread().Clear();
  return 0;
}
