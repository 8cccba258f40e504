// The built-in promotion-card adapter behind the gateway, in its three fill modes.
#include "services/ServiceFixture.h"

#include "core/Numbers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "progression/GameManager.h"
#include "services/PromoCardAdapter.h"
#include "support/PlayerPresses.h"

using namespace rb;
using rb::servicetest::ServiceFixture;

namespace {
// Runs the built-in card adapter behind the gateway's pacing and banner, moves time on with Run,
// and checks the card now up, the callbacks heard and the events sent. Start prepares the adapter
// and the remote answers before it boots, then waits until the first card has loaded. Each
// callback made by Note appends its text to heard, so that list gives the order of the calls.
// TearDown clears the global open hook, which could otherwise outlive the test whose locals it
// refers to.
struct PromoCards : ServiceFixture, testinput::PlayerPresses<PromoCards> {
  std::shared_ptr<PromoCardAdapter> cards;
  std::vector<std::string> heard;

  // Owned by the world, and null unless Start was asked for the shipped cards.
  PromoCardView* view = nullptr;

  // `shipped`: the kinds of card the game ships (content/services/promotion_cards.json), with
  // a view that draws them; else one plain card that closes itself.
  void Start(PromoFill fill, bool shipped = false) {
    cards = std::make_shared<PromoCardAdapter>(fill);
    // A plain card closes itself when its time is up; a shipped one stays until Close, Follow or a
    // key press ends it.
    cards->autoClose = !shipped;
    if (!shipped) cards->cards = {{"Laser Cannon", "Unlock it in the shop!"}};
    Remote({{"firstTime", true}, {"allowShowBanner", true}, {"allowShowAOA", true}});
    // The adapter is put in place from the boot's hook, so that the gateway's set-up starts this
    // one and not the fixture's scripted one.
    Boot(true, [&] {
      gateway->AdsMediation = cards;
      if (shipped) {
        view = &world->CreateObject("Promo View").AddComponent<PromoCardView>();
        view->adapter = cards;
      }
    });
    Run(2);  // initialised after 0.5 s, loaded a second later
  }
  void TearDown() override {
    promo::openTarget = nullptr;
    ServiceFixture::TearDown();
  }
  // The text is copied but the fixture is held by pointer, so the callback must not run once the
  // fixture is gone.
  AdPacing::Callback Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
  // Tells only that the event was sent at least once, not how often or in what order.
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
  // 3.5 s in all, past the wait of about 3 s, so the card has closed itself.
  Run(1.5);
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"}));
  // The flag holds only while the card is up: true just after showing, false again after the
  // close.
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
  // 5.5 s in all. At 4.5 s the countdown was still running, so the reward falls between the two
  // checks.
  Run(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"closed", "rewarded"}));  // closes at once; the reward follows 3 frames on

  // Closed before the end: no reward.
  heard.clear();
  Run(1.5);
  // With self-closing off, only the call to Close two seconds in can end the card.
  cards->autoClose = false;
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("closed"));
  Run(2);
  cards->Close();
  // Runs to 6 s, past the end of the countdown, so a reward that was still pending would show up
  // in heard.
  Run(4);
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
}

TEST_F(PromoCards, NoFillNeverLoadsAndNobodyWaits) {
  log::Capture cap;
  Start(PromoFill::NoFill);
  EXPECT_FALSE(gateway->pacing.IsInterReady());
  EXPECT_TRUE(SentEvent("ad_inter_loadfail_max"));
  // Nothing is loaded, so both calls answer at once, with no frame run in between. The
  // interstitial reports only its close, not "done", and the rewarded card reports through its
  // second callback, so the caller can go on either way.
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("failed"));
  EXPECT_EQ(heard, (std::vector<std::string>{"closed", "failed"}));
}

TEST_F(PromoCards, FailLoadsButCannotOpen) {
  Start(PromoFill::Fail);
  ASSERT_TRUE(gateway->pacing.IsInterReady());
  // The card counts as ready but fails on opening. The caller hears the close alone, and no card
  // is left as the current one.
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  EXPECT_EQ(heard, std::vector<std::string>{"closed"});
  EXPECT_TRUE(SentEvent("ad_inter_showfail_max"));
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
}

TEST_F(PromoCards, TheBannerAppearsOnceLoaded) {
  cards = std::make_shared<PromoCardAdapter>(PromoFill::Fill);
  // Start is not used here because it allows the banner; with it refused, the request below really
  // comes before the load.
  Remote({{"allowShowBanner", false}});  // nothing is loaded ahead
  Boot(true, [&] { gateway->AdsMediation = cards; });
  Run(1);
  std::vector<std::pair<bool, int>> states;
  gateway->banner.onBannerState = [&](bool shown, int h) { states.emplace_back(shown, h); };
  // The request is remembered: nothing shows now, and the banner appears by itself once its load
  // ends during the next 1.5 s.
  cards->ShowBanner(false, true);  // asked before it has loaded
  EXPECT_FALSE(gateway->banner.IsBannerShowing());
  Run(1.5);
  EXPECT_TRUE(gateway->banner.IsBannerShowing());
  EXPECT_EQ(gateway->banner.GetBannerHeightInPixels(), 50);
  gateway->banner.HideBanner();
  EXPECT_FALSE(gateway->banner.IsBannerShowing());
  // Exactly two reports: shown with its height of 50, then hidden with height 0. The early request
  // reported nothing.
  EXPECT_EQ(states, (std::vector<std::pair<bool, int>>{{true, 50}, {false, 0}}));
  EXPECT_EQ(ParsePromoFill("NoFill"), PromoFill::NoFill);
  EXPECT_EQ(ParsePromoFill("no-fill"), PromoFill::NoFill);
  EXPECT_EQ(ParsePromoFill("fail"), PromoFill::Fail);
  // Unknown text falls back to Fill.
  EXPECT_EQ(ParsePromoFill("bogus"), PromoFill::Fill);
}

TEST_F(PromoCards, TheCardsShowRealWeaponsAndOutfitsOfTheRegistryAndTheTalents) {
  Start(PromoFill::Fill, true);
  GameManager* gm = GameManager::gInstance();
  ASSERT_NE(gm, nullptr);
  std::vector<PromoCard> shown;
  for (int i = 0; i < 3; ++i) {
    cards->ShowInterstitial("close_shop", Note("closed"), Note("done"), false);  // past the pacing
    ASSERT_NE(cards->Current().card, nullptr);
    // Copied, because this card is closed and another takes its place before the checks below read
    // it.
    shown.push_back(*cards->Current().card);
    // Just past the wait, since a Close during it would be ignored and the next round would find
    // the same card up.
    Run(3.1);
    cards->Close();
    Run(1.2);  // the next card loads
  }
  ASSERT_EQ(shown.size(), 3u);
  // The cards come in a fixed order: weapon, talents, outfit.
  const PromoCard& weapon = shown[0];
  ASSERT_EQ(weapon.kind, PromoCard::Kind::Weapon);
  const WeaponEntry* w = gm->GetWeaponPrefab(weapon.itemId);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(weapon.title, w->property.weaponName);
  EXPECT_FALSE(w->property.PrefHasWeapon()) << "a weapon the player can still get";
  EXPECT_EQ(weapon.sprite, w->definition["body"]["sprite"].get<std::string>()) << "drawn by its own silhouette";
  EXPECT_NE(weapon.text.find(NumberExtension::ToDotNumber(w->property.price)), std::string::npos) << weapon.text;
  EXPECT_EQ(shown[1].kind, PromoCard::Kind::Talents);
  const PromoCard& outfit = shown[2];
  ASSERT_EQ(outfit.kind, PromoCard::Kind::Outfit);
  const OutfitData* o = gm->GetOutfitData(outfit.itemId);
  ASSERT_NE(o, nullptr);
  EXPECT_NE(o->id, 0) << "never the plain stickman everyone has";
  EXPECT_EQ(outfit.title, o->outfitName);
  EXPECT_EQ(outfit.pieces.size(), o->pieces.size()) << "worn by the stickman the card draws";

  // With every weapon owned the card still shows one, without selling it.
  gm->UnlockAll = true;
  // The fourth card, so the round is back at the weapon. Its text must no longer name a price.
  cards->ShowInterstitial("close_shop", Note("closed"), Note("done"), false);
  ASSERT_NE(cards->Current().card, nullptr);
  EXPECT_EQ(cards->Current().card->kind, PromoCard::Kind::Weapon);
  EXPECT_EQ(cards->Current().card->text, "Level it up in the shop.");
  // Put back by hand so the switch does not stay on after the test.
  gm->UnlockAll = false;
}

TEST_F(PromoCards, TheButtonLeadsToWhatTheCardShowsOnlyOnceTheCardMayBeLeft) {
  Start(PromoFill::Fill, true);
  std::vector<PromoCard::Kind> opened;
  promo::openTarget = [&](const PromoCard& c) { opened.push_back(c.kind); };
  gateway->pacing.ShowInterstitial("close_shop", Note("closed"), Note("done"));
  cards->Follow();  // during the wait: a click on the advertisement, nothing more
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::Interstitial);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(SentEvent("ad_inter_click_max"));
  Run(3.1);
  cards->Follow();
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"})) << "closed as by its close button, first";
  EXPECT_EQ(opened, std::vector<PromoCard::Kind>{PromoCard::Kind::Weapon});

  // A rewarded card's button waits for the reward, so it never costs the player the reward.
  heard.clear();
  Run(1.2);
  gateway->pacing.ShowRewarded("ingame_", Note("rewarded"), Note("closed"));
  cards->Follow();
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::Rewarded);
  // Past the countdown of about five seconds; the earlier Follow neither closed the card nor
  // opened anything.
  Run(5.1);
  cards->Follow();
  Run(0.1);
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
  // This card stays up after its countdown, so the reward is heard before the close. A card that
  // closes itself, as in the rewarded test above, reports them the other way round.
  EXPECT_EQ(heard, (std::vector<std::string>{"rewarded", "closed"}));
  // One from the interstitial and one from the rewarded card; the two early clicks added none.
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PromoCards, EscapeOrThePadsBCloseTheCardOnceItsCloseButtonShows) {
  Start(PromoFill::Fill, true);
  gateway->pacing.ShowInterstitial("endgame", Note("closed"), Note("done"));
  // Gives the view some frames to put the card on its screen, while the wait is still running.
  Run(0.5);
  gui::Screen& screen = view->screen();
  ASSERT_TRUE(screen.IsShown());
  gui::Widget* close = screen.Find("close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->visible) << "no way out during the wait";
  EXPECT_TRUE(screen.Find("wait")->visible);
  Key(rb::Key::Escape);
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::Interstitial);
  // 3.5 s after showing, so the wait is over and the same key now works.
  Run(3);
  EXPECT_TRUE(close->visible);
  Key(rb::Key::Escape);
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
  EXPECT_EQ(heard, (std::vector<std::string>{"done", "closed"}));
  EXPECT_FALSE(screen.IsShown());

  // The next card needs about a second to load before it can be shown.
  Run(1.2);
  cards->ShowInterstitial("endgame", Note("closed"), Note("done"), false);
  Run(3.5);
  Pad(PadButton::B);
  EXPECT_EQ(cards->Current().kind, PromoCardAdapter::Kind::None);
}
