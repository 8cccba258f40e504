// The advertising gateway: pacing gates, callback guarantees, the idle interstitial, the
// banner, set-up and the allowed-version gate.
#include "services/ServiceFixture.h"

#include "engine/device/DeviceInfo.h"
#include "services/UIConnectionError.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {
struct Gateway : ServiceFixture {
  std::vector<std::string> heard;
  BridgeController::Callback Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  void Start(nlohmann::json remote) {
    Remote(std::move(remote));
    Boot();
    ASSERT_TRUE(config->IsLoadDataComplete);
    ads->calls.clear();
  }
  size_t Shown(const std::string& call) const { return std::count(ads->calls.begin(), ads->calls.end(), call); }
};
}  // namespace

TEST_F(Gateway, TheTimeGateHoldsAnInterstitialUntilTheGapHasPassed) {
  Start({{"firstTime", false}, {"allowInterByLevel", 0}, {"allowInterBySession", 0}, {"timeIntersitial", 30}});
  gateway->lastTimeShowAd = static_cast<float>(GameTime());
  Run(10);
  gateway->ShowInterstitial("endgame", Note("closed"), Note("done"));
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(ads->calls.empty());

  heard.clear();
  Run(21);
  gateway->PlayCount = 1;
  gateway->ShowInterstitial("endgame", Note("closed"), Note("done"));
  ASSERT_EQ(Shown("inter:endgame"), 1u);
  EXPECT_TRUE(heard.empty());  // nothing until it closes
  ads->CloseInterstitial();
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"}));
  EXPECT_EQ(gateway->PlayCount, 0);
  EXPECT_TRUE(gateway->FirstInterSuccess);
  EXPECT_NEAR(gateway->lastTimeShowAd, GameTime(), 0.05);

  // The play count opens the gate too.
  heard.clear();
  Run(1);
  gateway->PlayCount = 2;
  gateway->ShowInterstitial("click_home", Note("closed"));
  EXPECT_EQ(Shown("inter:click_home"), 1u);
}

TEST_F(Gateway, OnClosedComesExactlyOnceWhateverTheOutcome) {
  Start({{"firstTime", false}, {"allowInterByLevel", 0}, {"countPlayToShowInter", 0}});
  int closed = 0, done = 0;
  auto count = [&] { ++closed; };
  auto finish = [&] { ++done; };
  // Not loaded.
  ads->interReady = false;
  gateway->ShowInterstitial("endgame", count, finish);
  // Failed to open.
  ads->interReady = true;
  gateway->ShowInterstitial("endgame", count, finish);
  ads->FailInterstitial();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(done, 0);

  // An adapter that reports the close twice and the end afterwards.
  struct Sloppy : ScriptedAdsAdapter {
    Callback c, d;
    void ShowInterstitial(const std::string&, Callback onClosed, Callback onDone, bool) override {
      c = onClosed;
      d = onDone;
    }
  };
  auto sloppy = std::make_shared<Sloppy>();
  gateway->AdsMediation = sloppy;
  gateway->ShowInterstitial("endgame", count, finish);
  sloppy->c();
  sloppy->c();
  sloppy->d();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(done, 0);  // onDone only ever comes before onClosed
}

TEST_F(Gateway, AlwaysShowStillRespectsTheLevelAndSessionGates) {
  Start({{"firstTime", false}, {"allowInterByLevel", 5}, {"allowInterBySession", 3}, {"timeIntersitial", 30}});
  gateway->ShowInterstitial("close_shop", Note("closed"), {}, true);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(ads->calls.empty());
  store().SetInt("Amount_Open", 3);  // the third start opens the session gate
  gateway->ShowInterstitial("close_shop", Note("closed"), {}, true);
  EXPECT_EQ(Shown("inter:close_shop"), 1u);
  ads->CloseInterstitial();
  store().SetInt("Amount_Open", 0);
  gateway->SetCurrentLevel(5);  // so does level 5
  gateway->ShowInterstitial("close_shop", {}, {}, true);
  EXPECT_EQ(Shown("inter:close_shop"), 2u);
  gateway->SetCurrentLevel(0);
  EXPECT_EQ(store().GetInt("currentLevel"), 1);
}

TEST_F(Gateway, TheFirstSessionShowsTheFirstInterstitialAtOnce) {
  Start({{"firstTime", true}, {"allowInterByLevel", 9}, {"allowInterBySession", 9}, {"timeIntersitialSpam", 15}});
  gateway->lastTimeShowAd = static_cast<float>(GameTime());
  gateway->ShowInterstitial("endgame");
  ASSERT_EQ(Shown("inter:endgame"), 1u);  // no gate holds the first one back
  ads->CloseInterstitial();
  Run(10);
  gateway->ShowInterstitial("endgame", Note("closed"));
  EXPECT_EQ(Shown("inter:endgame"), 1u);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  Run(6);
  gateway->ShowInterstitial("endgame");
  EXPECT_EQ(Shown("inter:endgame"), 2u);
}

TEST_F(Gateway, APaidOutVideoRestartsTheInterstitialClock) {
  Start({{"firstTime", false}, {"timeIntersitial", 30}});
  Run(40);
  const float before = gateway->lastTimeShowAd;
  gateway->ShowRewarded("rewarded_revival_", Note("rewarded"), Note("failed"));
  ASSERT_EQ(Shown("rewarded:rewarded_revival_"), 1u);
  ads->EarnReward();
  Frame();
  Frame();
  EXPECT_TRUE(heard.empty());  // three frames after the network's report
  Frame();
  EXPECT_EQ(heard, std::vector<std::string>{"rewarded"});
  EXPECT_GT(gateway->lastTimeShowAd, before + 39);
  ads->CloseRewarded();
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded", "failed"}));
  EXPECT_FALSE(gateway->CheckTimeShowInter());

  // Nothing loaded: onFailed, or the platform's message when there is none.
  heard.clear();
  ads->rewardReady = false;
  gateway->ShowRewarded("ingame_", Note("rewarded"), Note("failed"));
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});
  log::Capture cap;
  gateway->ShowRewarded("ingame_", Note("rewarded"));
  EXPECT_TRUE(cap.Contains("Rewarded Ad Not Ready!"));
  EXPECT_TRUE(cap.Contains("=====Rewarded Show success!====="));
}

TEST_F(Gateway, TouchesHoldOffTheIdleInterstitial) {
  Start({{"firstTime", false}, {"allowShowInterIngame", true}, {"timeShowInterIngame", 100}});
  gateway->IsLoadGameSuccess = true;
  for (int i = 0; i < 6; ++i) {
    Run(50);
    input.InjectPointer(1, {100, 100}, true);
    Frame();
    input.InjectPointer(1, {100, 100}, false);
    Frame();
  }
  EXPECT_EQ(Shown("inter:inter_ingame"), 0u);
  Run(102);
  ASSERT_EQ(Shown("inter:inter_ingame"), 1u);
  ads->CloseInterstitial();
  EXPECT_NEAR(gateway->lastTimeShowAdIngame, GameTime(), 0.05);
}

TEST_F(Gateway, TheBannerFollowsTheConfiguration) {
  Start({{"allowBannerAdaptive", false}});
  gateway->ShowBanner(true, true);
  EXPECT_EQ(ads->calls, std::vector<std::string>{"banner:top,standard"});
  EXPECT_TRUE(gateway->CanShowBannerLoaded);
  EXPECT_FALSE(gateway->CanShowAdaptiveBannerLoaded);
  EXPECT_EQ(gateway->GetBannerHeightInPixels(), 50);
  gateway->HideBanner();
  EXPECT_FALSE(gateway->CanShowBannerLoaded);

  Start({{"allowShowBanner", false}});
  log::Capture cap;
  gateway->ShowBanner();
  EXPECT_TRUE(cap.Contains("Not Allow Show Banner!"));
  EXPECT_TRUE(ads->calls.empty());
}

TEST_F(Gateway, SetupStartsTheAdaptersOnceAndMakesTheConnectionScreen) {
  Remote({{"internetRequire", true}, {"allowShowAOA", false}});
  Boot();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"init", "prepare:-,banner"}));
  EXPECT_EQ(scenesLoaded, 1);
  EXPECT_NE(world->FindObjectOfType<UIConnectionError>(), nullptr);
  gateway->Setup();
  EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), "init"), 1);
  std::vector<UIConnectionError*> screens;
  world->FindObjectsOfType(screens);
  EXPECT_EQ(screens.size(), 1u);

  GameFacts::Get().loadNextScene = nullptr;
  Remote({{"internetRequire", false}});
  log::Capture cap;
  ads = std::make_shared<ScriptedAdsAdapter>();
  Boot();
  EXPECT_EQ(world->FindObjectOfType<UIConnectionError>(), nullptr);
  EXPECT_TRUE(cap.Contains("LoadingManager is null!"));
}

TEST_F(Gateway, TheAllowedVersionListGatesTheGame) {
  struct Case { const char* app; bool blocked; };
  for (const Case c : {Case{"1.0.2", true}, Case{"1.0.4", false}, Case{"1.0.3", false}, Case{"1.0", true}}) {
    device::SetAppVersion(c.app);
    Start({{"versionsGame", "1.0.3-1.0.4"}});
    EXPECT_EQ(GameFacts::Get().UiInputBlocked(), c.blocked) << c.app;
    ASSERT_TRUE(gateway->objUpdateGame) << c.app;
    EXPECT_EQ(gateway->objUpdateGame->activeSelf(), c.blocked) << c.app;
  }
  device::SetAppVersion("1.0.2");
  GameFacts::Get().SetUiInputBlocked(false);
  Start({{"versionsGame", "  "}});  // a blank list gates nothing
  EXPECT_FALSE(GameFacts::Get().UiInputBlocked());
  EXPECT_FALSE(gateway->objUpdateGame);
  device::SetAppVersion("0.1.0");
}

TEST_F(Gateway, BackToTheGameShowsAnAppOpenCardUnlessSkipped) {
  Start({{"allowShowAOA", true}});
  ads->appOpenReady = true;
  gateway->IsLoadGameSuccess = true;
  gateway->OnApplicationPause(true);
  gateway->OnApplicationPause(false);
  EXPECT_EQ(Shown("aoa:backtogame_aoa"), 1u);
  ads->CloseInterstitial();
  ads->calls.clear();
  gateway->ShouldSkipAppOpenAd = true;  // e.g. the rating sheet was open
  gateway->OnApplicationPause(false);
  EXPECT_EQ(Shown("aoa:backtogame_aoa"), 0u);
  EXPECT_FALSE(gateway->ShouldSkipAppOpenAd);
}

TEST_F(Gateway, InstalledAppIdsAreNeverPaths) {
  Boot(false);
  for (const char* bad : {"", "../../etc/passwd", "a/b", ".hidden", "com.example..x", "a b"}) {
    EXPECT_FALSE(gateway->CheckAppInstallation(bad)) << bad;
  }
  EXPECT_FALSE(gateway->CheckAppInstallation("com.example.surely-not-installed"));
}
