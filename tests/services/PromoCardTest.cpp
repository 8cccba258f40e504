// The built-in promotion-card adapter behind the gateway, in its three fill modes.
#include "services/ServiceFixture.h"

#include "services/PromoCardAdapter.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {
struct PromoCards : ServiceFixture {
  std::shared_ptr<PromoCardAdapter> cards;
  std::vector<std::string> heard;

  void Start(PromoFill fill) {
    cards = std::make_shared<PromoCardAdapter>(fill);
    cards->autoClose = true;
    cards->cards = {{"Laser Cannon", "Unlock it in the shop!"}};
    Remote({{"firstTime", true}, {"allowShowBanner", true}, {"allowShowAOA", true}});
    Boot(true, [&] { gateway->AdsMediation = cards; });
    Run(2);  // initialised after 0.5 s, loaded a second later
  }
  AdPacing::Callback Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  bool SentEvent(const std::string& name) const {
    auto names = Sent();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};
}  // namespace

TEST_F(PromoCards, FilledCardsShowCloseAndReportLikeANetwork) {
  Start(PromoFill::Fill);
  EXPECT_EQ(scenesLoaded, 1);
  ASSERT_TRUE(gateway->pacing.IsInterReady());
  EXPECT_TRUE(SentEvent("ad_inter_load_max"));
  EXPECT_TRUE(SentEvent("ad_inter_loaded_max"));
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::Interstitial);
  EXPECT_TRUE(gateway->pacing.ShouldSkipAppOpenAd);
  cards->Close();  // too early: the card stays up
  Run(2);
  EXPECT_TRUE(heard.empty());
  Run(1.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"}));
  EXPECT_FALSE(gateway->pacing.ShouldSkipAppOpenAd);
  EXPECT_TRUE(SentEvent("ad_inter_impression_max"));
  const auto& shown = *std::find_if(platform->events.begin(), platform->events.end(),
                                    [](const auto& e) { return e.name == "ad_inter_showed_max"; });
  EXPECT_EQ(std::get<std::string>(shown.Find("placement")->value), "endgame");
  Run(1.5);
  EXPECT_TRUE(gateway->pacing.IsInterReady());  // the next card has loaded
}

TEST_F(PromoCards, ARewardedCardPaysAfterItsCountdown) {
  Start(PromoFill::Fill);
  gateway->pacing.ShowRewarded("rewarded_endgame_coin_", Note("rewarded"), Note("closed"));
  Run(4.5);
  EXPECT_TRUE(heard.empty());
  EXPECT_GT(cards->Current().rewardLeft, 0);
  Run(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"closed", "rewarded"}));  // closes at once; the reward follows 3 frames on

  // Closed before the end: no reward.
  heard.clear();
  Run(1.5);
  cards->autoClose = false;
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("closed"));
  Run(2);
  cards->Close();
  Run(4);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
}

TEST_F(PromoCards, NoFillNeverLoadsAndNobodyWaits) {
  log::Capture cap;
  Start(PromoFill::NoFill);
  EXPECT_FALSE(gateway->pacing.IsInterReady());
  EXPECT_TRUE(SentEvent("ad_inter_loadfail_max"));
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("failed"));
  EXPECT_EQ(heard, (std::vector<std::string>{"closed", "failed"}));
}

TEST_F(PromoCards, FailLoadsButCannotOpen) {
  Start(PromoFill::Fail);
  ASSERT_TRUE(gateway->pacing.IsInterReady());
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(SentEvent("ad_inter_showfail_max"));
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
}

TEST_F(PromoCards, TheBannerAppearsOnceLoaded) {
  cards = std::make_shared<PromoCardAdapter>(PromoFill::Fill);
  Remote({{"allowShowBanner", false}});  // nothing is loaded ahead
  Boot(true, [&] { gateway->AdsMediation = cards; });
  Run(1);
  std::vector<std::pair<bool, int>> states;
  gateway->banner.onBannerState = [&](bool shown, int h) { states.emplace_back(shown, h); };
  cards->ShowBanner(false, true);  // asked before it has loaded
  EXPECT_FALSE(gateway->banner.IsBannerShowing());
  Run(1.5);
  EXPECT_TRUE(gateway->banner.IsBannerShowing());
  EXPECT_EQ(gateway->banner.GetBannerHeightInPixels(), 50);
  gateway->banner.HideBanner();
  EXPECT_FALSE(gateway->banner.IsBannerShowing());
  EXPECT_EQ(states, (std::vector<std::pair<bool, int>>{{true, 50}, {false, 0}}));
  EXPECT_EQ(ParsePromoFill("NoFill"), PromoFill::NoFill);
  EXPECT_EQ(ParsePromoFill("no-fill"), PromoFill::NoFill);
  EXPECT_EQ(ParsePromoFill("fail"), PromoFill::Fail);
  EXPECT_EQ(ParsePromoFill("bogus"), PromoFill::Fill);
}
