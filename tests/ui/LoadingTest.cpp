// The loading splash as a start goes through it: the services it waits for, the bounded
// waits for a connection and for a splash advertisement, the rule that decides whether one
// is tried, a pause holding the scene back, and where the first start goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/scene/SceneManager.h"
#include "services/ConnectInternetManager.h"
#include "services/ServiceFixture.h"
#include "ui/LoadUIAsync.h"
#include "ui/LoadingManager.h"

using namespace rb;

namespace {

struct Loading : servicetest::GatewayFixture {
  LoadingManager* manager = nullptr;
  ConnectInternetManager* checker = nullptr;

  // A run whose first fetch brought `remote`, the connectivity checker (online or not; it
  // never checks by itself here) and the splash, started as the adapters say they are ready.
  void Splash(nlohmann::json remote, bool online, bool offlineOnPurpose = false) {
    LoadingManager::ResetAdsReady();
    Start(std::move(remote));
    for (GameObject* g : {&gateway->gameObject(), &config->gameObject()}) g->DontDestroyOnLoad();
    world->scenes().Register("Loading", [](World&) {});
    world->scenes().Register("Menu", [](World& w) { w.CreateObject("Menu"); });
    BuildScope scope(*world);  // (closes before the first frame)
    GameObject& c = world->CreateObject("Connect Internet Manager");
    checker = &c.AddComponent<ConnectInternetManager>();
    checker->firstCheckDelay = 1e6f;
    checker->isOnline = online;
    checker->offline = offlineOnPurpose;
    gateway->offlineMode = offlineOnPurpose;
    manager = &world->CreateObject("Loading").AddComponent<LoadingManager>();
    manager->nextScene = "Menu";
  }
  // The adapters report ready, as the gateway does after the first fetch.
  void Go() {
    LoadingManager::AdsReady();
    Step();
  }
  // A frame as the program runs it, end-of-frame routines included.
  void Step() {
    Frame();
    world->RunEndOfFrame();
  }
  void Steps(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Step();
  }
  bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n && !done(); ++i) Step();
    return done();
  }
  bool InMenu() const { return world->scenes().activeSceneName() == "Menu"; }
  int AmountOpen() { return store().GetInt(LoadingManager::kAmountOpenKey, 0); }
};

TEST_F(Loading, OfflineTheConnectionWaitIsBoundedAndNoAdvertisementIsTried) {
  Splash({{"allowShowAOA", true}, {"countShowAOA", 1}}, /*online=*/false);
  Go();
  ASSERT_TRUE(StepUntil([&] { return InMenu(); }, 5));
  EXPECT_EQ(AmountOpen(), 1);
  EXPECT_TRUE(gateway->IsLoadGameSuccess);
  EXPECT_EQ(Shown("inter:inter_splash") + Shown("aoa:opengame_aoa"), 0u);
}

// Two seconds of real time, not the 200 frames (3.3 s) that 200 polls of a frame each take.
TEST_F(Loading, OfflineWaitsAtMostTwoSecondsAndNotAtAllWhenOfflineOnPurpose) {
  struct Case {
    const char* what;
    bool onPurpose;
    bool answered;  // the checker has finished a check that found no connection
    double atLeast, atMost;
  };
  const Case cases[] = {{"no answer yet", false, false, LoadingManager::kConnectionWait, LoadingManager::kConnectionWait + 0.05},
                        {"answered offline", false, true, 0, 0.05},
                        {"--offline", true, false, 0, 0.05}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Splash(nlohmann::json::object(), false, c.onPurpose);
    checker->isFirst = c.answered;
    Go();
    double waited = -1;
    ASSERT_TRUE(StepUntil([&] {
      if (LoadingManager* m = LoadingManager::gInstance()) waited = std::max(waited, m->connectionWaited());
      return InMenu();
    }, 5));
    EXPECT_GE(waited, c.atLeast);
    EXPECT_LE(waited, c.atMost);
  }
}

TEST_F(Loading, TheSplashAdvertisementRule) {
  struct Case {
    bool online, allowed;
    int amountOpen, countShowAOA;
    SplashAd expected;
  };
  const Case cases[] = {
      {false, true, 5, 1, SplashAd::Offline},   {true, false, 5, 1, SplashAd::NotAllowed},
      {true, true, 1, 1, SplashAd::Try},        // the very first start with "countShowAOA" 1
      {true, true, 1, 2, SplashAd::TooEarly},   // with 2 it waits for the second start
      {true, true, 2, 2, SplashAd::Try},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideSplashAd(c.online, c.allowed, c.amountOpen, c.countShowAOA), c.expected)
        << c.online << c.allowed << " " << c.amountOpen << "/" << c.countShowAOA;
  }
}

TEST_F(Loading, TheSplashInterstitialAndAPauseHoldTheSceneBack) {
  Splash({{"allowShowAOA", true}, {"countShowAOA", 1}, {"firstAOAIsInter", true}}, /*online=*/true);
  ads->interReady = true;
  Go();
  ASSERT_TRUE(StepUntil([&] { return Shown("inter:inter_splash") == 1; }, 3));
  Steps(1);
  EXPECT_FALSE(InMenu()) << "the advertisement is still up";
  EXPECT_FALSE(gateway->IsLoadGameSuccess);
  world->time().SetTimeScale(0);  // the advertisement paused the game
  ads->CloseInterstitial();
  Steps(0.5);
  EXPECT_FALSE(InMenu()) << "a paused game holds the scene back";
  world->time().SetTimeScale(1);
  ASSERT_TRUE(StepUntil([&] { return InMenu(); }, 1));
  EXPECT_TRUE(gateway->IsLoadGameSuccess);
}

TEST_F(Loading, WithNoInterstitialTheAppOpenAdvertisementShowsAfterTheWaitAndWithNeitherTheSplashGoesOn) {
  for (const bool appOpen : {true, false}) {
    SCOPED_TRACE(appOpen ? "an app-open advertisement is loaded" : "nothing is loaded");
    Splash({{"allowShowAOA", true}, {"countShowAOA", 1}, {"firstAOAIsInter", true}}, /*online=*/true);
    ads->interReady = false;
    ads->appOpenReady = appOpen;
    Go();
    Steps(LoadingManager::kSplashAdWait - 0.5);
    EXPECT_EQ(Shown("aoa:opengame_aoa"), 0u) << "not before the wait for an interstitial is over";
    ASSERT_TRUE(StepUntil([&] { return InMenu() || Shown("aoa:opengame_aoa") == 1; }, 2));
    EXPECT_EQ(Shown("aoa:opengame_aoa"), appOpen ? 1u : 0u);
    if (appOpen) {
      ads->CloseInterstitial();  // closes whatever full-screen advertisement is up
      EXPECT_TRUE(StepUntil([&] { return InMenu(); }, 1));
    }
    EXPECT_TRUE(InMenu());
  }
}

TEST_F(Loading, TheFirstStartGoesToTheTutorialOnlyWhileItIsUnplayedAndInTheBuild) {
  Start(nlohmann::json::object());
  struct Case {
    bool tutorialInBuild, played;
    const char* expected;
  };
  for (const Case& c : {Case{true, false, "Tutorial"}, Case{true, true, "Menu"}, Case{false, false, "Menu"}}) {
    SceneManager scenes(*world);
    scenes.Register("Loading", {});
    scenes.Register("Menu", {});
    if (c.tutorialInBuild) scenes.Register("Tutorial", {});
    store().SetInt(LoadUIAsync::kIsPlayTutorialKey, c.played ? 1 : 0);
    EXPECT_EQ(LoadUIAsync::FirstScene(scenes), c.expected) << c.tutorialInBuild << c.played;
  }
}

TEST_F(Loading, LoadsAfterTheFirstSwitchAtOnceWithoutThePopup) {
  Start(nlohmann::json::object());
  world->scenes().Register("QuickMode", [](World& w) { w.CreateObject("Match"); });
  LoadUIAsync* made = nullptr;
  {
    BuildScope scope(*world);
    made = &world->CreateObject("Load UI Async").AddComponent<LoadUIAsync>();
  }
  LoadUIAsync& loader = *made;
  loader.loadingScene = false;
  loader.LoadQuickMode();
  EXPECT_FALSE(loader.IsShow);
  Step();
  EXPECT_EQ(world->scenes().activeSceneName(), "QuickMode");
  EXPECT_EQ(LoadUIAsync::gInstance(), &loader) << "it lives on across scenes";
}

}  // namespace
