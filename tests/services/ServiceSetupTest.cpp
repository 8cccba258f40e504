// The services as the game starts them: with no network at all, and against loopback
// servers for time, configuration and analytics.
#include "services/ServiceFixture.h"

#include <fstream>

#include "engine/input/Input.h"
#include "engine/net/LoopbackServer.h"
#include "engine/runtime/Services.h"
#include "meta/notifications/NotificationManager.h"
#include "meta/time/TimeService.h"
#include "progression/WeaponProperty.h"
#include "services/AnalyticsConsent.h"
#include "services/ConnectInternetManager.h"
#include "services/ServiceSetup.h"
#include "services/UIConnectionError.h"

using namespace rb;
using rb::nettest::LoopbackServer;
using rb::servicetest::TempDir;

namespace {

// Loopback network time ("/time") and remote configuration ("/config" answers whatever was
// set last); more handlers may join before the server starts.
struct TimeAndConfigServer {
  LoopbackServer server;
  std::mutex mu;
  std::string config;

  TimeAndConfigServer() {
    server.server().Get("/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Fri, 01 Mar 2024 05:00:00 GMT");
      res.set_content("ok", "text/plain");
    });
    server.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mu);
      res.set_content(config, "application/json");
    });
  }
  void SetConfig(std::string text) {
    std::lock_guard<std::mutex> lock(mu);
    config = std::move(text);
  }
};

struct Startup : ::testing::Test {
  device::FakeClock clock{DateTime::Civil(2024, 3, 1, 5, 0, 0), 420};
  TempDir dir;
  std::unique_ptr<World> world = std::make_unique<World>();
  ServiceHandles h;
  Input input;  // the window's notices
  int scenesLoaded = 0;
  DateTime builtOn = device::BuildDay();

  void SetUp() override {
    device::SetBuildDay(DateTime::Civil(2024, 1, 1));  // the time server answers in 2024
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    GameFacts::Get().Reset();
    GameFacts::Get().loadNextScene = [this] { ++scenesLoaded; };
    Services::Get().input = &input;
  }
  void TearDown() override {
    world.reset();
    Services::Get().input = nullptr;
    GameFacts::Get().Reset();
    device::SetBuildDay(builtOn);
  }
  void Run(double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      clock.Advance(1.0 / 60);
      world->Step(1.0f / 60.0f);
    }
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 60 && !done(); ++i) Run(1.0 / 60);
    return done();
  }
  PersistentStore& store() { return PersistentStore::Current(); }
  bool Ready() const {
    return h.remoteConfig->IsLoadDataComplete && h.time->isDoneStart && ConnectInternetManager::gInstance();
  }
  // The services as a run without any network starts them, through to the end of their start.
  bool StartOffline() {
    ServiceOptions o;
    o.dataDir = dir.Path();
    o.offline = true;
    o.headless = true;
    h = StartServices(*world, o);
    return RunUntil([&] { return Ready(); }, 10);
  }
  std::vector<std::string> LoggedNames() const {
    std::vector<std::string> out;
    std::ifstream in(dir.File("analytics/events.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j["type"] == "event") out.push_back(j["name"]);
    }
    return out;
  }
};

}  // namespace

TEST_F(Startup, WithNoNetworkTheGameStartsAndLogsItsLevelsToDisk) {
  ASSERT_TRUE(StartOffline());
  EXPECT_TRUE(h.gateway->IsCheckFirebase);
  EXPECT_FALSE(h.time->isCheckedTimeOnline);
  Run(1.5);
  EXPECT_EQ(scenesLoaded, 1);  // the adapters are ready
  EXPECT_FALSE(ConnectInternetManager::gInstance()->isOnline);
  EXPECT_EQ(world->FindObjectOfType<UIConnectionError>(), nullptr);  // offline on purpose: never frozen
  EXPECT_EQ(world->time().timeScale(), 1);

  // A simulated match.
  h.gateway->events.LogLevelStartWithParameter(1);
  h.gateway->events.LogLevelCompleteWithParameter(1);
  const auto names = LoggedNames();
  for (const char* n : {"app_open", "start_level", "level_start_0001", "win_level", "level_complete_0001"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  }
  EXPECT_EQ(store().GetInt("retention", -1), 0);

  // Going to the background schedules the reminders on disk.
  ServiceHost* host = h.root->GetComponent<ServiceHost>();
  host->OnApplicationPause(true);
  EXPECT_TRUE(std::filesystem::exists(dir.File("notifications.json")));
  host->OnApplicationPause(false);

  ShutdownServices(h);
  ShutdownServices(h);  // twice is fine
  EXPECT_TRUE(h.IsShutDown());
  EXPECT_TRUE(h.root->GetComponent<ServiceHost>()->handles->IsShutDown());
}

TEST_F(Startup, AWindowWithoutTheFocusIsAwayForTheClockAndTheReminders) {
  ASSERT_TRUE(StartOffline());
  // Minimising takes the focus too: either order is one stay away, over when both are back.
  enum Notice { FocusLost, FocusBack, Minimised, Restored };
  const std::vector<Notice> cases[] = {
      {FocusLost, FocusBack},
      {FocusLost, Minimised, Restored, FocusBack},
      {Minimised, FocusLost, FocusBack, Restored},
  };
  for (const auto& notices : cases) {
    SCOPED_TRACE(notices.size());
    for (size_t i = 0; i < notices.size(); ++i) {
      if (i > 0) clock.Advance(10);  // away ten seconds between notices; the frames stand still
      switch (notices[i]) {
        case FocusLost: input.onFocusChanged(false); break;
        case FocusBack: input.onFocusChanged(true); break;
        case Minimised: input.onMinimizedChanged(true); break;
        case Restored: input.onMinimizedChanged(false); break;
      }
      const bool back = i + 1 == notices.size();
      EXPECT_EQ(h.notificationPlatform->Scheduled().empty(), back) << i;  // the reminders wait while away
      EXPECT_EQ(h.time->isPauseApp, back) << i;                         // the clock resumes once back
    }
    ASSERT_TRUE(RunUntil([&] { return !h.time->isPauseApp; }, 3));
    // Measured from the first notice away, plus the resume's own second and a half.
    EXPECT_NEAR(h.time->timePauseApp, 10.0 * (notices.size() - 1) + 1.5, 0.1);
  }
}

TEST_F(Startup, TheWeaponsTakeTheRemoteAmmunitionMultiplierElseTheRememberedOne) {
  TimeAndConfigServer servers;
  servers.server.Start();
  struct Case {
    const char* answer;  // nothing: a run without network
    float multiplier;
    bool warned;
  };
  const Case cases[] = {
      {nullptr, 1.5f, false},
      {R"({"ammo_multiply": 2})", 2, false},
      {R"({"internetRequire": false})", 1.5f, false},  // the remote configuration has none
      {R"({"ammo_multiply": 0})", 1.5f, true},         // no weapon is left without rounds
      {R"({"ammo_multiply": -1})", 1.5f, true},
      {R"({"ammo_multiply": 1e30})", 1.5f, true},      // positive, but every count would overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "offline");
    world = std::make_unique<World>();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    store().SetFloat(WeaponProperty::kBulletMultiplyKey, 1.5f);  // remembered from an earlier run
    TempDir runDir;
    ServiceOptions o;
    o.dataDir = runDir.Path();
    o.headless = true;
    o.offline = !c.answer;
    o.timeUrls = {servers.server.Url("/time")};
    o.remoteConfigUrl = servers.server.Url("/config");
    o.geoUrl = "";
    servers.SetConfig(c.answer ? c.answer : "");
    log::Capture cap;
    h = StartServices(*world, o);
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 10));
    EXPECT_EQ(WeaponProperty().MaxAmmo(0), static_cast<int>(10 * c.multiplier));  // 10 rounds before it
    EXPECT_FLOAT_EQ(store().GetFloat(WeaponProperty::kBulletMultiplyKey, 0), c.multiplier);
    EXPECT_EQ(cap.Count("\"ammo_multiply\" is"), c.warned ? 1 : 0) << cap.Text();
    world.reset();
  }
}

TEST_F(Startup, AgainstLoopbackServersTimeConfigAndAnalyticsAllArrive) {
  TimeAndConfigServer servers;
  LoopbackServer& server = servers.server;
  std::mutex& mu = servers.mu;
  servers.SetConfig(R"({"timeIntersitial": 30, "internetRequire": false})");
  std::vector<std::string> uploaded;
  server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    const auto batch = nlohmann::json::parse(req.body);
    for (const auto& e : batch["events"]) {
      if (e["type"] == "event") uploaded.push_back(e["name"]);
    }
    res.status = 204;
  });
  server.Start();

  ServiceOptions o;
  o.dataDir = dir.Path();
  o.timeUrls = {server.Url("/time")};
  o.remoteConfigUrl = server.Url("/config");
  o.analyticsUrl = server.Url("/events");
  o.geoUrl = "";
  o.headless = true;
  o.remoteConfigPollSeconds = 1;
  h = StartServices(*world, o);
  ASSERT_TRUE(RunUntil([&] { return Ready(); }, 10));
  EXPECT_TRUE(h.time->isCheckedTimeOnline);
  EXPECT_EQ(h.time->GetCurrentTime(false).Hour(), 12);  // 05:00 GMT in the device's +07:00

  std::vector<std::string> calls;
  h.remoteConfig->AddChangeConfig("timeIntersitial",
                                  MakeConfigListener([&](const std::string& k) { calls.push_back(k); }));
  servers.SetConfig(R"({"timeIntersitial": 8, "internetRequire": false})");
  ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }, 5));
  EXPECT_EQ(calls, std::vector<std::string>{"TIMEINTERSITIAL"});
  EXPECT_FLOAT_EQ(h.gateway->config.TimeInterstitial(), 8);

  h.gateway->events.LogLevelStartWithParameter(2);
  ASSERT_TRUE(RunUntil(
      [&] {
        std::lock_guard<std::mutex> lock(mu);
        return std::find(uploaded.begin(), uploaded.end(), "level_start_0002") != uploaded.end();
      },
      20));
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(uploaded.front(), "app_open");
  ShutdownServices(h);
}

// Usage statistics leave the device only with the player's consent: a profile that said
// no sends nothing after a match, one that said yes sends as it always has, and a window's
// first start holds everything until the answer.
TEST_F(Startup, UsageStatisticsReachTheServerOnlyWithConsent) {
  TimeAndConfigServer servers;
  servers.SetConfig(R"({"internetRequire": false})");
  std::vector<std::string> uploaded;
  int requests = 0;
  servers.server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(servers.mu);
    ++requests;
    const auto batch = nlohmann::json::parse(req.body);
    for (const auto& e : batch["events"]) {
      if (e["type"] == "event") uploaded.push_back(e["name"]);
    }
    res.status = 204;
  });
  servers.server.Start();
  auto sent = [&](const char* name) {
    std::lock_guard<std::mutex> lock(servers.mu);
    return std::find(uploaded.begin(), uploaded.end(), name) != uploaded.end();
  };
  struct Case {
    const char* what;
    int stored;  // -1: never answered
    bool window;
    bool sends;
  };
  for (const Case& c : {Case{"said yes", 1, true, true}, Case{"said no", 0, true, false},
                        Case{"a headless run never asked", -1, false, true},
                        Case{"a window's first start", -1, true, false}}) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard<std::mutex> lock(servers.mu);
      uploaded.clear();
      requests = 0;
    }
    world = std::make_unique<World>();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    if (c.stored >= 0) store().SetInt(consent::kKey, c.stored);
    TempDir runDir;
    ServiceOptions o;
    o.dataDir = runDir.Path();
    o.timeUrls = {servers.server.Url("/time")};
    o.remoteConfigUrl = servers.server.Url("/config");
    o.analyticsUrl = servers.server.Url("/events");
    o.geoUrl = "";
    o.headless = !c.window;
    o.askConsent = c.window;
    h = StartServices(*world, o);
    ASSERT_TRUE(RunUntil([&] { return Ready(); }, 10));
    h.gateway->events.LogLevelStartWithParameter(1);  // a match
    h.gateway->events.LogLevelCompleteWithParameter(1);
    if (c.sends) {
      EXPECT_TRUE(RunUntil([&] { return sent("level_complete_0001"); }, 20));
    } else {
      Run(15);  // longer than the upload interval
      std::lock_guard<std::mutex> lock(servers.mu);
      EXPECT_EQ(requests, 0);
    }
    if (c.stored < 0 && c.window) {
      consent::Give(true);  // "Allow": what waited for the answer goes, the start's events too
      EXPECT_TRUE(RunUntil([&] { return sent("level_complete_0001"); }, 20));
      EXPECT_TRUE(sent("app_open"));
      EXPECT_EQ(store().GetInt(consent::kKey, -1), 1);
    }
    ShutdownServices(h);
    world.reset();
  }
}
