// A world with the gateway, its analytics and remote configuration, on a fake device clock,
// an in-memory profile, a scripted ad adapter, a recording analytics platform and a
// scripted remote-configuration client. Restartable on the same profile and client.
// GatewayFixture adds what the advertising tests share: callbacks that note what was heard
// and the calls the adapter saw.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/input/Input.h"
#include "engine/net/MainThreadQueue.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"
#include "services/GameFacts.h"
#include "services/RemoteConfig.h"
#include "services/ScriptedAdsAdapter.h"

namespace rb::servicetest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rb-services-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct ServiceFixture : ::testing::Test {
  std::unique_ptr<device::FakeClock> clock;
  std::unique_ptr<World> world;
  std::shared_ptr<ScriptedAdsAdapter> ads = std::make_shared<ScriptedAdsAdapter>();
  std::shared_ptr<MemoryAnalyticsPlatform> platform = std::make_shared<MemoryAnalyticsPlatform>();
  std::shared_ptr<MemoryRemoteConfigClient> client = std::make_shared<MemoryRemoteConfigClient>();
  BridgeController* gateway = nullptr;
  AnalyticsManager* analytics = nullptr;
  RemoteConfig* config = nullptr;
  Input input;
  int scenesLoaded = 0;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    GameFacts::Get().Reset();
    GameFacts::Get().loadNextScene = [this] { ++scenesLoaded; };
    Services::Get().input = &input;
    clock = std::make_unique<device::FakeClock>(DateTime::Civil(2024, 1, 10, 5, 0, 0), 420, 0);
  }
  void TearDown() override {
    world.reset();
    Services::Get().input = nullptr;
    GameFacts::Get().Reset();
    net::MainThread().Clear();
  }

  // The remote values the next starts fetch (on top of the in-app defaults).
  void Remote(nlohmann::json values) {
    FetchAnswer a;
    a.kind = FetchAnswer::Kind::Values;
    a.values = std::move(values);
    client->answers = {a};
  }

  // A fresh run on the same profile: the gateway with its analytics, and (unless told not
  // to) remote configuration, which starts the platform and fetches.
  void Boot(bool withConfig = true, std::function<void()> configure = {}) {
    world.reset();
    net::MainThread().Clear();
    world = std::make_unique<World>();
    {
      BuildScope scope(*world);
      GameObject& root = world->CreateObject("Bridge Controller");
      GameObject& a = world->CreateObject("Analytics Manager", &root.transform());
      analytics = &a.AddComponent<AnalyticsManager>();
      analytics->platform = platform;
      gateway = &root.AddComponent<BridgeController>();
      gateway->AdsMediation = ads;
      gateway->country.geoUrl = "";
      config = nullptr;
      if (withConfig) {
        config = &world->CreateObject("Remote Config").AddComponent<RemoteConfig>();
        config->Remote_Config = client;
      }
      if (configure) configure();
    }
    Run(0.1);
  }

  void Frame(float dt = 1.0f / 60.0f, bool realPace = false) {
    if (realPace) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    input.BeginFrame();
    clock->Advance(dt);
    world->Step(dt);
    net::PumpMainThread();
  }
  void Run(double seconds, bool realPace = false) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame(1.0f / 60.0f, realPace);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, bool realPace = false) {
    for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n && !done(); ++i) Frame(1.0f / 60.0f, realPace);
    return done();
  }
  double GameTime() const { return world->time().time(); }
  PersistentStore& store() { return PersistentStore::Current(); }
  std::vector<std::string> Sent() const { return platform->EventNames(); }
};

struct GatewayFixture : ServiceFixture {
  std::vector<std::string> heard;
  AdPacing::Callback Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  // A run whose first fetch brought `remote`, with the adapter's record cleared.
  void Start(nlohmann::json remote) {
    Remote(std::move(remote));
    Boot();
    ASSERT_TRUE(config->IsLoadDataComplete);
    ads->calls.clear();
  }
  size_t Shown(const std::string& call) const { return std::count(ads->calls.begin(), ads->calls.end(), call); }
};

// Counts the lines logged at each level while alive: for a fault whose only outcome is a
// logged error, the test checks that one was logged, not its wording.
class LevelCount {
 public:
  LevelCount() {
    id_ = log::AddSink([this](LogLevel level, std::string_view) { ++counts_[static_cast<int>(level)]; });
  }
  ~LevelCount() { log::RemoveSink(id_); }
  LevelCount(const LevelCount&) = delete;
  LevelCount& operator=(const LevelCount&) = delete;
  int operator[](LogLevel level) const { return counts_[static_cast<int>(level)]; }

 private:
  int id_;
  int counts_[5] = {};
};

}  // namespace rb::servicetest
