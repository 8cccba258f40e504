// The connectivity check, the blocking connection-error screen and the watchdog, with a
// scripted Wi-Fi state and resolver.
#include "services/ServiceFixture.h"

#include <atomic>

#include "engine/net/HostResolver.h"
#include "services/ConnectInternetManager.h"
#include "services/InternetChecker.h"
#include "services/ServiceSetup.h"
#include "services/UIConnectionError.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {
// Offline and online are played out without a real network: a test sets the scripted state, lets
// the manager check, waits in Settle for the check to end, then looks at the result, the events
// and the panel. StartRequired has to come first, since it boots the services, creates the manager
// and hands it the scripted resolver and Wi-Fi query.
struct Connectivity : ServiceFixture {
  // Shared with the resolver's threads.
  struct Net {
    std::atomic<bool> online{false};
    std::atomic<int> lookups{0};
    std::atomic<int> delayMs{0};
  };
  // Held by shared pointer because a lookup given up on may still be sleeping in its thread when
  // the fixture is destroyed.
  std::shared_ptr<Net> netState = std::make_shared<Net>();
  device::WifiReading wifi{device::WifiState::Enabled, ""};
  ConnectInternetManager* manager = nullptr;
  int connects = 0, disconnects = 0;

  void StartRequired(nlohmann::json remote = {{"internetRequire", true}, {"levelCheckInternet", 0}}) {
    Remote(std::move(remote));
    Boot();
    // The resolver captures this copy and not the fixture, which keeps the state alive for as long
    // as a lookup can use it.
    auto state = netState;
    BuildScope scope(*world);
    manager = &world->CreateObject("Connect Internet Manager").AddComponent<ConnectInternetManager>();
    manager->resolver = std::make_shared<net::HostResolver>([state](const std::string&) {
      // Counted before the delay, so a lookup that is abandoned halfway is counted too.
      ++state->lookups;
      if (state->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(state->delayMs.load()));
      net::ResolveResult r;
      r.ok = state->online;
      r.error = r.ok ? "" : "Temporary failure in name resolution";
      if (r.ok) r.addresses = {"10.0.0.1"};
      return r;
    });
    manager->hosts = {"one.example", "two.example"};
    // Reads the member at the time of the call, so a test can change the Wi-Fi state between two
    // checks.
    manager->wifiQuery = [this] { return wifi; };
    manager->onConnectInternet.Add([this] { ++connects; });
    manager->onDisconnectInternet.Add([this] { ++disconnects; });
  }
  bool Settle(double seconds = 3) {
    // One frame goes first so that a tap or a check just asked for can take effect; polling at
    // once could find no check running and return too early.
    Frame(1.0f / 60.0f, true);
    return RunUntil([&] { return !manager->checking(); }, seconds, true);
  }
  void TapTryAgain() {
    input.InjectPointer(7, {640, 452}, true);  // the button's middle on a 1280x720 screen
    Frame();
    // The release is seen in the next frame, which Settle runs, so a Settle has to follow the tap.
    input.InjectPointer(7, {640, 452}, false);
  }
};
}  // namespace

TEST_F(Connectivity, AirplaneModeIsOfflineAndRechecksEveryFifteenSeconds) {
  log::Capture cap;
  StartRequired();
  Run(1.1, true);  // the first check runs a second after start
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(manager->isOnline);
  EXPECT_EQ(disconnects, 1);
  // A failed lookup does not end the check: with two hosts taking turns, each is tried five times
  // before the manager reports offline.
  EXPECT_EQ(netState->lookups.load(), 10);  // the hosts in turn, ten lookups in all
  EXPECT_TRUE(cap.Contains("Connection check: one.example: Temporary failure in name resolution"));
  EXPECT_TRUE(cap.Contains("wifiStatus: WIFI_STATE_ENABLED   isConnecting: False"));
  EXPECT_TRUE(cap.Contains("API Level: 0"));
  EXPECT_TRUE(manager->IsRoutineRunning(manager->tweenRecheck));
  // A recheck is already waiting, so this second request is turned down instead of starting
  // another countdown.
  manager->Recheck(15);
  EXPECT_TRUE(cap.Contains("Internet is still waiting to recheck!"));

  // 14 seconds stop just short of the 15 second wait, and the next 1.2 carry it past.
  Run(14, true);
  EXPECT_EQ(disconnects, 1);
  Run(1.2, true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(disconnects, 2);  // the recheck found the same
}

TEST_F(Connectivity, TheWifiStateCountsOnlyWhenItIsSwitchingOff) {
  // Lookups succeed in all four cases, so an offline result can come from the Wi-Fi state alone.
  netState->online = true;
  StartRequired();
  struct Case { device::WifiReading wifi; bool online; };
  const Case cases[] = {
      {{device::WifiState::Enabled, ""}, true},
      {{device::WifiState::Disabled, ""}, true},  // mobile data: the lookups decide
      {{device::WifiState::Disabling, ""}, false},
      {{device::WifiState::Unknown, "no permission"}, true},  // an unreadable state holds nothing back
  };
  for (const Case& c : cases) {
    wifi = c.wifi;
    log::Capture cap;
    manager->Check();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(manager->isOnline, c.online) << static_cast<int>(c.wifi.state);
    if (!c.wifi.error.empty()) {
      EXPECT_TRUE(cap.Contains("Android request exception: no permission"));
    }
  }
}

TEST_F(Connectivity, ASlowResolverIsGivenUpWithoutHoldingTheFrames) {
  StartRequired();
  // Ten lookups of 300 ms would take three seconds one after another; a limit of half a second
  // leaves time for very few, hence the bound of three below.
  netState->delayMs = 300;
  manager->hostTestSeconds = 0.5f;
  log::Capture cap;
  const uint64_t framesBefore = world->time().frameCount();
  manager->Check();
  ASSERT_TRUE(Settle(5));
  // Lookups made on the game's own thread would have held the frames back.
  EXPECT_GT(world->time().frameCount() - framesBefore, 20u);  // the game kept running meanwhile
  EXPECT_TRUE(cap.Contains("Time Out!"));
  EXPECT_FALSE(manager->isOnline);
  EXPECT_LE(netState->lookups.load(), 3);
}

TEST_F(Connectivity, RequiredConnectivityFreezesTheGameBehindThePanel) {
  StartRequired();
  auto* screen = world->FindObjectOfType<UIConnectionError>();
  ASSERT_NE(screen, nullptr);
  Run(0.2);  // the screen subscribes once the manager exists
  manager->Check();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(screen->IsPanelShown());
  EXPECT_EQ(world->time().timeScale(), 0);
  EXPECT_TRUE(GameFacts::Get().UiInputBlocked());

  netState->online = true;  // the player turns the network back on and taps "Try again"
  // The time scale is 0 here, so both the tap and the check it starts have to work while game time
  // stands still.
  TapTryAgain();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(manager->isOnline);
  EXPECT_FALSE(screen->IsPanelShown());
  EXPECT_EQ(world->time().timeScale(), 1);
  EXPECT_FALSE(GameFacts::Get().UiInputBlocked());

  // Being online again never overrides a time scale the screen did not set.
  world->time().SetTimeScale(0.5f);
  // This check finds the network up with no panel showing, so there is no freeze to undo and 0.5
  // must remain.
  manager->Check();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(world->time().timeScale(), 0.5f);
}

TEST_F(Connectivity, BelowTheRequiredLevelTheGameIsNotFrozen) {
  // Connectivity is required, but from level 3 on; the failed check below must therefore leave the
  // panel hidden and time running.
  StartRequired({{"internetRequire", true}, {"levelCheckInternet", 3}});
  Run(0.2);
  manager->Check();
  ASSERT_TRUE(Settle());
  auto* screen = world->FindObjectOfType<UIConnectionError>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsPanelShown());
  EXPECT_EQ(world->time().timeScale(), 1);
}

TEST_F(Connectivity, WithoutTheRequirementThereIsNoScreenAndTheWatchdogSleeps) {
  StartRequired({{"internetRequire", false}});
  EXPECT_EQ(world->FindObjectOfType<UIConnectionError>(), nullptr);
  // With nothing required, the watchdog switches its own object off within the first frames.
  GameObject& checker = AddInternetChecker(*world);
  Run(0.1);
  EXPECT_FALSE(checker.activeSelf());
}

TEST_F(Connectivity, TheWatchdogShowsItsNoticeExactlyWhileUnreachable) {
  StartRequired();
  bool reachable = false;
  GameObject& checker = AddInternetChecker(*world);
  checker.GetComponent<InternetChecker>()->isReachable = [&] { return reachable; };
  GameObject* panel = checker.GetComponent<InternetChecker>()->panel.Get();
  ASSERT_NE(panel, nullptr);
  // The notice is still hidden after 4 seconds and up by 5.5, so the watchdog looks at intervals
  // and not in each frame; the last run of 5.5 seconds gives it time to look again.
  Run(4);
  EXPECT_FALSE(panel->activeSelf());
  Run(1.5);
  EXPECT_TRUE(panel->activeSelf());
  reachable = true;
  Run(5.5);
  EXPECT_FALSE(panel->activeSelf());
}
