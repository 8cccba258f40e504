// The advertising pacing: the gates, the callback guarantees of interstitials and rewarded
// videos, the idle interstitial and the welcome-back advertisement, through the gateway
// that wires them (and once on their own).
#include "services/ServiceFixture.h"

using namespace rb;
using rb::servicetest::GatewayFixture;

namespace {
using Pacing = GatewayFixture;
}  // namespace

TEST_F(Pacing, TheTimeGateHoldsAnInterstitialUntilTheGapHasPassed) {
  Start({{"firstTime", false}, {"allowInterByLevel", 0}, {"allowInterBySession", 0}, {"timeIntersitial", 30}});
  gateway->pacing.lastTimeShowAd = static_cast<float>(GameTime());
  Run(10);
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(ads->calls.empty());

  heard.clear();
  Run(21);
  gateway->pacing.PlayCount = 1;
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  ASSERT_EQ(Shown("inter:endgame"), 1u);
  EXPECT_TRUE(heard.empty());  // nothing until it closes
  ads->CloseInterstitial();
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"}));
  EXPECT_EQ(gateway->pacing.PlayCount, 0);
  EXPECT_TRUE(gateway->pacing.FirstInterSuccess);
  EXPECT_NEAR(gateway->pacing.lastTimeShowAd, GameTime(), 0.05);

  // The play count opens the gate too.
  heard.clear();
  Run(1);
  gateway->pacing.PlayCount = 2;
  gateway->pacing.ShowInterstitial("click_home", Note("closed"));
  EXPECT_EQ(Shown("inter:click_home"), 1u);
}

TEST_F(Pacing, OnClosedComesExactlyOnceWhateverTheOutcome) {
  Start({{"firstTime", false}, {"allowInterByLevel", 0}, {"countPlayToShowInter", 0}});
  int closed = 0, done = 0;
  auto count = [&] { ++closed; };
  auto finish = [&] { ++done; };
  // Not loaded.
  ads->interReady = false;
  gateway->pacing.ShowInterstitial("endgame", count, finish);
  // Failed to open.
  ads->interReady = true;
  gateway->pacing.ShowInterstitial("endgame", count, finish);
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
  gateway->pacing.ShowInterstitial("endgame", count, finish);
  sloppy->c();
  sloppy->c();
  sloppy->d();
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(done, 0);  // onDone only ever comes before onClosed
}

// The pacing works on its own: values from a table, a clock standing at 100 s, the scripted
// adapter, and no world or gateway around it.
TEST_F(Pacing, AlwaysShowStillRespectsTheLevelAndSessionGates) {
  const nlohmann::json values = {
      {"firstTime", false}, {"allowInterByLevel", 5}, {"allowInterBySession", 3}, {"timeIntersitial", 30}};
  GatewayConfig table;
  table.source = [values](const char* key) {
    if (!values.contains(key)) return ConfigValue{};
    const auto& v = values[key];
    return ConfigValue{v.is_string() ? v.get<std::string>() : v.dump(), ValueSource::RemoteValue};
  };
  auto alive = std::make_shared<int>(0);
  GatewayHooks hooks;
  hooks.adapter = [this] { return ads.get(); };
  hooks.gameTime = [] { return 100.0f; };
  hooks.alive = alive;
  AdPacing pacing(table, hooks);

  pacing.ShowInterstitial("close_shop", Note("closed"), {}, true);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(ads->calls.empty());
  store().SetInt("Amount_Open", 3);  // the third start opens the session gate
  pacing.ShowInterstitial("close_shop", Note("closed"), {}, true);
  EXPECT_EQ(Shown("inter:close_shop"), 1u);
  ads->CloseInterstitial();
  EXPECT_EQ(pacing.lastTimeShowAd, 100.0f);
  store().SetInt("Amount_Open", 0);
  pacing.SetCurrentLevel(5);  // so does level 5
  pacing.ShowInterstitial("close_shop", {}, {}, true);
  EXPECT_EQ(Shown("inter:close_shop"), 2u);
  pacing.SetCurrentLevel(0);
  EXPECT_EQ(store().GetInt("currentLevel"), 1);
}

TEST_F(Pacing, TheFirstSessionShowsTheFirstInterstitialAtOnce) {
  Start({{"firstTime", true}, {"allowInterByLevel", 9}, {"allowInterBySession", 9}, {"timeIntersitialSpam", 15}});
  gateway->pacing.lastTimeShowAd = static_cast<float>(GameTime());
  gateway->pacing.ShowInterstitial("endgame");
  ASSERT_EQ(Shown("inter:endgame"), 1u);  // no gate holds the first one back
  ads->CloseInterstitial();
  Run(10);
  gateway->pacing.ShowInterstitial("endgame", Note("closed"));
  EXPECT_EQ(Shown("inter:endgame"), 1u);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  Run(6);
  gateway->pacing.ShowInterstitial("endgame");
  EXPECT_EQ(Shown("inter:endgame"), 2u);
}

TEST_F(Pacing, APaidOutVideoRestartsTheInterstitialClock) {
  Start({{"firstTime", false}, {"timeIntersitial", 30}});
  Run(40);
  const float before = gateway->pacing.lastTimeShowAd;
  gateway->pacing.ShowRewarded("rewarded_revival_", Note("rewarded"), Note("failed"));
  ASSERT_EQ(Shown("rewarded:rewarded_revival_"), 1u);
  ads->EarnReward();
  Frame();
  Frame();
  EXPECT_TRUE(heard.empty());  // three frames after the network's report
  Frame();
  EXPECT_EQ(heard, std::vector<std::string>{"rewarded"});
  EXPECT_GT(gateway->pacing.lastTimeShowAd, before + 39);
  ads->CloseRewarded();
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded", "failed"}));
  EXPECT_FALSE(gateway->pacing.CheckTimeShowInter());

  // Nothing loaded: onFailed, or the platform's message when there is none.
  heard.clear();
  ads->rewardReady = false;
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("failed"));
  EXPECT_EQ(heard, std::vector<std::string>{"failed"});
  log::Capture cap;
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"));
  EXPECT_TRUE(cap.Contains("Rewarded Ad Not Ready!"));
  EXPECT_TRUE(cap.Contains("=====Rewarded Show success!====="));
}

TEST_F(Pacing, TouchesHoldOffTheIdleInterstitial) {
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
  EXPECT_NEAR(gateway->pacing.lastTimeShowAdIngame, GameTime(), 0.05);
}

TEST_F(Pacing, BackToTheGameShowsAnAppOpenCardUnlessSkipped) {
  Start({{"allowShowAOA", true}});
  ads->appOpenReady = true;
  gateway->IsLoadGameSuccess = true;
  gateway->OnApplicationPause(true);
  gateway->OnApplicationPause(false);
  EXPECT_EQ(Shown("aoa:backtogame_aoa"), 1u);
  ads->CloseInterstitial();
  ads->calls.clear();
  gateway->pacing.ShouldSkipAppOpenAd = true;  // e.g. the rating sheet was open
  gateway->OnApplicationPause(false);
  EXPECT_EQ(Shown("aoa:backtogame_aoa"), 0u);
  EXPECT_FALSE(gateway->pacing.ShouldSkipAppOpenAd);
}
