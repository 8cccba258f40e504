// The shop, the character upgrades and the talents as a player meets them in the game
// scene: what each button costs and writes, what it refuses, the videos and interstitials
// it asks for, the preview stickman, and the same operations reached by a tap, the keyboard
// and a gamepad.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ShopScreensFixture.h"
#include "arena/CameraShakeController.h"
#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "fight/ServiceCalls.h"
#include "progression/BaseTalent.h"
#include "progression/GameManager.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterInformation.h"
#include "ui/CoinCounter.h"
#include "ui/SpendSounds.h"
#include "ui/ShopUI.h"
#include "ui/ShopWidgets.h"
#include "ui/StickShopDisplayController.h"
#include "ui/UITalents.h"
#include "ui/UIUpgradeCharacterParameter.h"
#include "weapons/WeaponBase.h"

namespace rb {
namespace {

// Drives the spending screens by calling their logic objects directly, then compares three places
// that must agree: the logic's state, the saved profile and the widgets. A test writes what the
// profile must hold, opens the scene and then a screen, and lets frames pass between presses so
// that the click guards open again. The screen and registry helpers look their singleton up on
// every call, so they suit lambdas that run later. `ads` and `analytics` are filled just when the
// scene opens with the gateway, so the two lookups on them need `OpenScene(coins, true)` first.
struct ShopScreens : shoptest::ShopScene {
  GameManager& Registry() { return *GameManager::gInstance(); }
  WeaponProperty& Weapon(int position) { return Registry().weaponPools[static_cast<size_t>(position)].property; }
  ShopUI& Shop() { return *ShopUI::gInstance(); }
  UIUpgradeCharacterParameter& Upgrades() { return *UIUpgradeCharacterParameter::gInstance(); }
  UITalents& Talents() { return *UITalents::gInstance(); }
  bool Has(const std::string& call) const { return std::find(ads->calls.begin(), ads->calls.end(), call) != ads->calls.end(); }
  bool Logged(const std::string& event) const {
    const auto names = analytics->EventNames();
    return std::find(names.begin(), names.end(), event) != names.end();
  }
};

TEST_F(ShopScreens, APriceTakesExactlyWhatItCostsAndOneCoinShortChangesNothing) {
  OpenScene(0);
  int rings = 0;
  // The handler holds a reference to the local `rings`, so it is removed by its id at the end,
  // before that counter goes out of scope. Other kinds of spending add 0.
  const uint64_t ring = screens::onSpent.Add([&](screens::Spent s) { rings += s == screens::Spent::Coins; });
  // The columns are functions because their answers change during the test: a level's price
  // follows the current level, and the views are looked up while their screen is open.
  struct Purchase {
    const char* what;
    const char* screen;
    std::function<void()> choose;  // selects what the button sells
    std::function<int64_t()> price;
    std::function<void()> press;
    std::function<bool()> delivered;
    std::function<bool()> shaking;  // the coin counter of that screen
  };
  WeaponProperty& uzi = Weapon(1);
  WeaponProperty& pistol = Weapon(0);  // the starter weapon, owned at level 0
  OutfitData& cap = *Registry().GetOutfitData(1);
  BaseCharacterParameter& damage = *Registry().upgradeCharacters[0];
  auto shopCoins = [&] { return View<ShopView>().coins->PlayingNotEnough(); };
  // The cases touch separate things, so none disturbs the next: the uzi is bought, while the level
  // is sold on the pistol, which is already owned.
  const Purchase cases[] = {
      {"a weapon", "shop", [&] { Shop().SelectWeapon(uzi.id); }, [&] { return int64_t{uzi.price}; },
       [&] { Shop().weaponPanel.ClickBuy(); }, [&] { return uzi.PrefHasWeapon() && uzi.PrefCurrentLevel() == 0; }, shopCoins},
      {"a weapon level", "shop", [&] { Shop().SelectWeapon(pistol.id); }, [&] { return int64_t{pistol.GetPriceUpgrade(0)}; },
       [&] { Shop().weaponPanel.ClickUpgrade(); }, [&] { return pistol.PrefCurrentLevel() == 1; }, shopCoins},
      {"an outfit", "shop", [&] { Shop().SelectOutfit(cap.id); }, [&] { return cap.price; },
       [&] { Shop().outfitPanel.ClickBuy(); },
       [&] { return cap.PrefHasOutfit() && UserData::EquippingOutfitID() == cap.id; }, shopCoins},
      {"a parameter level", "upgrade", [&] { Upgrades().ClickRow(0); },
       [&] { return int64_t{BaseCharacterParameter::GetUpgradeRequire(damage.PrefLevel())}; },
       [&] { Upgrades().ClickUpgrade(); }, [&] { return damage.PrefLevel() == 1; },
       [&] { return View<UpgradeView>().coins->PlayingNotEnough(); }},
  };
  for (const Purchase& p : cases) {
    SCOPED_TRACE(p.what);
    OpenScreen(p.screen);
    p.choose();
    Settle();
    // Read before the press, because a successful press raises the level and with it the price.
    // For the damage parameter at level 0 the price is 1000: 999 coins are refused, 1000 are taken
    // and 0 remain.
    const int64_t price = p.price();
    ASSERT_GT(price, 0);
    UserData::SetCoin(price - 1);
    p.press();
    Frame();
    EXPECT_FALSE(p.delivered());
    EXPECT_EQ(UserData::Coin(), price - 1) << "one coin short changes nothing";
    EXPECT_TRUE(p.shaking()) << "the coin counter shows why";
    // Lets the click guard run out. Without it the second press could be ignored as a repeat, and
    // the purchase would fail for a reason that has nothing to do with coins.
    Settle();
    UserData::SetCoin(price);
    // Earlier cases have already rung, so the check compares with the count just before this press
    // rather than with a fixed number.
    const int rang = rings;
    p.press();
    // No frame runs between the press and these checks: the goods, the charge and the ring must
    // all happen inside the click itself.
    EXPECT_TRUE(p.delivered());
    EXPECT_EQ(UserData::Coin(), 0) << "exactly the price leaves nothing";
    EXPECT_EQ(rings, rang + 1) << "and rings like coins";
    Settle();
  }
  screens::onSpent.Remove(ring);
}

TEST_F(ShopScreens, ABoughtWeaponIsOwnedAtOnceAndHeldByThePreview) {
  OpenScene(1'000'000);
  OpenScreen("shop");
  WeaponProperty& shotgun = Weapon(2);
  ASSERT_TRUE(Shop().SelectWeapon(shotgun.id));
  Settle();
  EXPECT_FALSE(Shop().SelectWeapon(shotgun.id)) << "selecting the selection again changes nothing";
  Shop().weaponPanel.ClickBuy();
  // Taken straight after the click with no frame between. The comparison below is by address, so
  // the list has to point at the registry's own entries, not at copies of them.
  const auto owned = Registry().GetOwnerWeaponList();
  EXPECT_TRUE(std::any_of(owned.begin(), owned.end(), [&](const WeaponEntry* w) { return &w->property == &shotgun; }))
      << "the weapon choice before a match lists what the registry says is owned";
  const WeaponPropertyPanelUI::State s = Shop().weaponPanel.GetState();
  EXPECT_TRUE(s.owned);
  // Stored levels count from 0 and shown levels from 1, so a weapon just bought at level 0 reads
  // "Level 1".
  EXPECT_EQ(s.levelText, "Level 1");
  EXPECT_TRUE(s.showUpgrade && s.showVideo && !s.showBuy);
  // The panel state above comes from the logic and is current at once; the cards are widgets and
  // get a frame to catch up before they are read.
  Frame();
  ShopView& view = View<ShopView>();
  EXPECT_EQ(view.weaponCards[2]->caption().text, "Lvl 1");
  EXPECT_TRUE(view.weaponCards[2]->selected);
  EXPECT_FALSE(view.weaponCards[0]->selected) << "one border lights at a time";
  EXPECT_EQ(UserData::Coin(), 1'000'000 - shotgun.price);
}

TEST_F(ShopScreens, TheLastLevelSellsNothingMoreInCoinsOrByVideo) {
  // The huge purse and the gateway rule out other reasons for a refusal: coins are plentiful and a
  // video could be asked for, so the level cap alone has to stop the sale.
  OpenScene(2'000'000'000, true);
  WeaponProperty& pistol = Weapon(0);
  pistol.SetPrefCurrentLevel(WeaponProperty::MAX_LEVEL_WEAPON);
  BaseCharacterParameter& health = *Registry().upgradeCharacters[4];
  health.SetPrefLevel(100);

  OpenScreen("shop");
  Shop().SelectWeapon(pistol.id);
  Settle();
  const WeaponPropertyPanelUI::State s = Shop().weaponPanel.GetState();
  EXPECT_TRUE(s.maxLevel);
  EXPECT_FLOAT_EQ(s.progress, 1);
  EXPECT_FALSE(s.showUpgrade || s.showVideo || s.showBuy);
  ShopView& view = View<ShopView>();
  EXPECT_FALSE(view.upgrade->visible);
  EXPECT_FALSE(view.video->visible);
  // Calls the operation behind a button that is now hidden. The logic must refuse by itself, not
  // rely on the button being out of reach.
  Shop().weaponPanel.ClickUpgrade();
  // Keeps the next refusal honest: pressed at once, the video click could be swallowed by the
  // click guard and the test would pass without reaching the level check.
  Settle();
  Shop().weaponPanel.ClickUpgradeVideo();
  Settle();

  OpenScreen("upgrade");
  Upgrades().ClickRow(4);
  Settle();
  EXPECT_TRUE(Upgrades().items[4].GetState().maxLevel);
  Upgrades().ClickUpgrade();
  Settle();
  Upgrades().ClickUpgradeVideo();
  Frame();
  EXPECT_FALSE(View<UpgradeView>().upgrade->visible);

  EXPECT_EQ(UserData::Coin(), 2'000'000'000) << "nothing was charged";
  EXPECT_EQ(pistol.PrefCurrentLevel(), WeaponProperty::MAX_LEVEL_WEAPON);
  EXPECT_EQ(health.PrefLevel(), 100);
  // `rfind` with position 0 matches just at the start of the text, so this asks whether a recorded
  // call begins with "rewarded:". Interstitials, recorded as "inter:", do not count.
  EXPECT_FALSE(std::any_of(ads->calls.begin(), ads->calls.end(), [](const std::string& c) { return c.rfind("rewarded:", 0) == 0; }))
      << "no video is offered for what cannot be bought";
}

TEST_F(ShopScreens, AVideoUpgradePaysOnlyWhenWatchedToTheEnd) {
  // With 0 coins and nothing sold for free, a level gained here can have come from the video
  // alone.
  OpenScene(0, true);
  WeaponProperty& pistol = Weapon(0);
  BaseCharacterParameter& speed = *Registry().upgradeCharacters[7];
  struct Video {
    const char* screen;
    std::function<void()> choose;
    std::function<void()> press;
    const char* placement;
    const char* event;
    std::function<int()> level;
  };
  // Each row has its own event name. Logged events stay in the list, so a shared name would make
  // the "not logged yet" check fail on the second row.
  const Video videos[] = {
      {"shop", [&] { Shop().SelectWeapon(pistol.id); }, [&] { Shop().weaponPanel.ClickUpgradeVideo(); },
       "rewarded:rewarded_upgrade_weapon_",
       "rewarded_upgrade_weapon", [&] { return pistol.PrefCurrentLevel(); }},
      {"upgrade", [&] { Upgrades().ClickRow(7); }, [&] { Upgrades().ClickUpgradeVideo(); }, "rewarded:ingame_",
       "rewarded_upgrade_parameter",
       [&] { return speed.PrefLevel(); }},
  };
  for (const Video& v : videos) {
    SCOPED_TRACE(v.screen);
    OpenScreen(v.screen);
    v.choose();
    Settle();
    const int level = v.level();
    v.press();
    // `Has` compares the whole recorded text, so the trailing underscore belongs to the expected
    // placement.
    ASSERT_TRUE(Has(v.placement)) << ::testing::PrintToString(ads->calls);
    ads->CloseRewarded();  // closed before the end
    // The outcome of a video is given a few frames to reach the game, so an unchanged level means
    // a refusal and not a reward still on its way.
    Frame(5);
    EXPECT_EQ(v.level(), level);
    EXPECT_FALSE(Logged(v.event));
    Settle();
    v.press();
    // A full viewing is the reward followed by the close; the first round had the close alone. The
    // pistol's level therefore goes 0, still 0, then 1.
    ads->EarnReward();
    ads->CloseRewarded();
    Frame(5);
    EXPECT_EQ(v.level(), level + 1);
    EXPECT_TRUE(Logged(v.event));
  }
  EXPECT_EQ(UserData::Coin(), 0);
}

TEST_F(ShopScreens, BackLeavesEachScreenThroughItsInterstitialForTheMenu) {
  OpenScene(0, true);
  struct Way {
    const char* screen;
    const char* placement;
    std::function<void()> back;
  };
  const Way ways[] = {{"shop", "inter:close_shop", [&] { Shop().ClickBack(); }},
                      {"upgrade", "inter:close_upgrade", [&] { Upgrades().ClickBack(); }},
                      {"talents", "inter:close_talent", [&] { Talents().ClickBack(); }}};
  for (const Way& w : ways) {
    SCOPED_TRACE(w.screen);
    OpenScreen(w.screen);
    const GameUIState state = Machine().GetCurrentState();
    w.back();
    w.back();  // a second tap within the guard
    ASSERT_TRUE(Has(w.placement));
    // The call list is never cleared between the three screens, but their placements differ, so a
    // count of 1 shows that the second tap asked for nothing.
    EXPECT_EQ(std::count(ads->calls.begin(), ads->calls.end(), w.placement), 1);
    EXPECT_EQ(Machine().GetCurrentState(), state) << "the menu comes once the advertisement closes";
    ads->CloseInterstitial();
    Frame();
    EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Menu);
  }
}

TEST_F(ShopScreens, OnANarrowScreenTheShopMovesDownUnderItsBanner) {
  OpenScene(0, true);
  // Replaces the fixture's settings as a whole, so "firstTime" has to be answered again here next
  // to the banner's own key. Other keys get an empty value.
  BridgeController::gInstance()->config.source = [](const char* key) {
    ConfigValue v;
    const std::string_view k(key);
    if (k == "firstTime" || k == "allowShowBanner") v.text = "true";
    return v;
  };
  // 1024 / 768 is about 1.33, under the 1.55 limit. This has to come before the shop opens, since
  // the shape known by then decides about the banner.
  Draw(1024, 768);  // the camera learns the screen's 4:3 shape
  OpenScreen("shop");
  // Drawn again because the shop was not open the first time: this pass lays its widgets out at
  // 1024x768, and the rectangles below are read from that layout. y grows downwards, so a y of at
  // least the banner's height means below it.
  auto dev = Draw(1024, 768);
  ASSERT_TRUE(ads->bannerShowing) << "the shop shows the banner on a screen narrower than 1.55";
  const float banner = service::BannerHeight();
  ShopView& view = View<ShopView>();
  for (const char* name : {"back", "tabWeapons", "tabPowerUps"}) {
    EXPECT_GE(view.screen().Find(name)->rect().y, banner) << name << " is under the banner";
  }
  EXPECT_GE(view.coins->rect().y, banner);
  EXPECT_LE(view.screen().Find("strip")->rect().Bottom(), 768) << "and the list still ends on the screen";
}

TEST_F(ShopScreens, ThePreviewHoldsTheSelectedWeaponWithEndlessRoundsFiresItWhileHeldAndWearsTheOutfit) {
  OpenScene(0);
  OpenScreen("shop");
  StickShopDisplayController& preview = *Shop().display.Get();
  ASSERT_TRUE(preview.IsShown());
  CharacterInformation* man = preview.stickman();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->gameObject().layer(), 9);
  EXPECT_FALSE(man->characterParameter->isPlayer);
  // One weapon that fires while its trigger is held (the uzi), one that fires per press.
  for (int position : {1, 0}) {
    const WeaponProperty& w = Weapon(position);
    SCOPED_TRACE(w.weaponName);
    // Kept for comparing addresses and not read through afterwards, as the preview swaps its
    // weapon for another object when the selection changes.
    WeaponBase* old = preview.weapon();
    Shop().SelectWeapon(w.id);
    // The preview takes up the new weapon a step or two after the selection, so reading it at once
    // could still give the old one.
    Frame(4);
    WeaponBase* held = preview.weapon();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, old);
    EXPECT_EQ(held->weaponProperty, &w);
    EXPECT_EQ(man->characterFighting->equippingWeapon.Get(), held);
    EXPECT_EQ(held->currentAmmo, StickShopDisplayController::kPreviewAmmo);
    // Counted after the weapon change and before firing, so that a shake in the 90 frames of
    // shooting would show as a difference.
    const int shakes = CameraShakeController::gInstance()->shakeCount();
    Shop().ClickFire(true);
    Frame(90);
    const int afterHold = held->currentAmmo;
    // At least two rounds must be gone. That matters most for the pistol, which fires once per
    // press: the preview has to press its trigger again while FIRE is held.
    EXPECT_LE(afterHold, StickShopDisplayController::kPreviewAmmo - 2) << "it fires again and again while held";
    EXPECT_EQ(CameraShakeController::gInstance()->shakeCount(), shakes) << "the scene behind the shop stays still";
    Shop().ClickFire(false);
    Frame(60);
    EXPECT_EQ(held->currentAmmo, afterHold) << "and stops when let go";
    Settle();
  }
  // The player has 0 coins and buys nothing here; selecting an outfit is enough for the stickman
  // to wear it.
  Shop().SelectOutfit(4);
  Frame();
  ASSERT_NE(man->activeOutfit, nullptr);
  EXPECT_EQ(man->activeOutfit->id, 4) << "it tries on what the player looks at";

  Shop().ClickBack();  // no gateway: straight to the menu
  Frame();
  EXPECT_FALSE(preview.IsShown());
  Shop().ClickFire(true);
  EXPECT_FALSE(preview.firing()) << "a hidden preview does not fire";
}

TEST_F(ShopScreens, TheUpgradeScreenShowsEightRowsAndOneOpenRowAtATime) {
  OpenScene(0);
  // Set before the screen opens so that one row differs from a fresh profile: stored level 3 must
  // show as "Level 4" at 3530, while the untouched rows show "Level 1" at 1000.
  Registry().upgradeCharacters[2]->SetPrefLevel(3);
  OpenScreen("upgrade");
  UIUpgradeCharacterParameter& u = Upgrades();
  ASSERT_EQ(u.items.size(), 8u);
  struct Row {
    const char* name;
    const char* valueToNext;
    const char* levelText;
    int64_t price;
  };
  const Row rows[] = {{"Damage", "15→[00FF00]16", "Level 1", 1000},     {"ROF", "100%→[00FF00]110%", "Level 1", 1000},
                      {"Crit chance", "13.3%→[00FF00]15.9%", "Level 4", 3530}, {"Crit damage", "150%→[00FF00]160%", "Level 1", 1000},
                      {"Health", "300→[00FF00]380", "Level 1", 1000},   {"Armor", "0→[00FF00]8", "Level 1", 1000},
                      {"Evade", "0→[00FF00]8", "Level 1", 1000},        {"Speed", "100%→[00FF00]110%", "Level 1", 1000}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const UICharacterParameterItem::State s = u.items[static_cast<size_t>(i)].GetState();
    EXPECT_EQ(s.name, rows[i].name);
    EXPECT_EQ(s.icon, "character-parameter" + std::to_string(i));
    EXPECT_EQ(s.valueToNext, rows[i].valueToNext);
    EXPECT_EQ(s.levelText, rows[i].levelText);
    EXPECT_EQ(s.price, rows[i].price);
  }
  UpgradeView& view = View<UpgradeView>();
  u.ClickRow(2);
  Frame();
  // The count and the next check work together: one row is visible and it is row 2, so the other
  // seven are hidden.
  EXPECT_EQ(std::count_if(view.rows.begin(), view.rows.end(), [](gui::Button* b) { return b->visible; }), 1);
  EXPECT_TRUE(view.rows[2]->visible);
  EXPECT_TRUE(view.upgrade->visible);
  Settle();
  u.ClickCancel();
  Frame();
  EXPECT_TRUE(std::all_of(view.rows.begin(), view.rows.end(), [](gui::Button* b) { return b->visible; }));
  Settle();
  u.ClickRow(5);
  // Hides and shows the screen directly, with no frame between, so the row must be closed by
  // showing itself and not by a later update. -1 means no open row.
  u.HHide();
  u.SShow();
  EXPECT_EQ(u.openRow, -1) << "showing the screen closes an open row";
}

TEST_F(ShopScreens, TalentsAreLearnedWithPointsAndResetWithEveryDependant) {
  OpenScene(0);
  UserData::SetPlayerLevel(4);
  OpenScreen("talents");
  UITalents& t = Talents();
  UITalentLearnPopup& learn = *UITalentLearnPopup::gInstance();
  GameManager& gm = Registry();
  BaseTalent& punch = *gm.GetTalent(TalentType::DamagePunchDamage);   // five levels, needs nothing
  BaseTalent& air = *gm.GetTalent(TalentType::DamageAirDamage);       // needs punch at level 2
  BaseTalent& rampant = *gm.GetTalent(TalentType::DamageMissingHealDamage);  // needs air at level 2
  // Finds a talent's item by the address of its linked talent, so the test does not depend on the
  // order of the items. It returns -1 when no item links to the talent.
  auto index = [&](const BaseTalent& b) {
    for (size_t i = 0; i < t.items.size(); ++i) {
      if (t.items[i].linkTalent == &b) return static_cast<int>(i);
    }
    return -1;
  };
  // Every click is followed by a settle, so two learns in a row count as two presses and the
  // second is not dropped by the click guard.
  auto press = [&](const std::function<void()>& f) {
    f();
    Settle();
  };
  press([&] { t.ClickItem(index(air)); });
  ASSERT_TRUE(learn.IsShow);
  UITalentLearnPopup::State s = learn.GetState();
  EXPECT_FALSE(s.showLearnControls);
  EXPECT_EQ(s.requireText, "Require:\nBrutal Punch level 2");
  // The learn controls are hidden, yet the click is made anyway: the prerequisite has to be
  // checked by the logic too. A stored level of -1 means not learned, 0 is the first level.
  press([&] { learn.ClickLearn(); });
  EXPECT_EQ(air.PrefTalentLevel(), -1) << "not before its prerequisite";
  learn.HHide();

  press([&] { t.ClickItem(index(punch)); });
  press([&] { learn.ClickLearn(); });
  press([&] { learn.ClickLearn(); });
  EXPECT_EQ(punch.GetLevelText(), "2/5");
  // Punch now stands at 2/5, which is stored level 1 and meets the required level 2.
  EXPECT_TRUE(t.items[static_cast<size_t>(index(air))].GetState().learnable);
  learn.HHide();
  press([&] { t.ClickItem(index(air)); });
  press([&] { learn.ClickLearn(); });
  press([&] { learn.ClickLearn(); });
  EXPECT_EQ(air.PrefTalentLevel(), 1);
  // The player's level gives the points, one for one: 4, less 2 for punch and 2 for air, leaves 0.
  EXPECT_EQ(t.PointsText(), "Points left: 0");
  EXPECT_EQ(t.SpentText(), "Talents: 4/" + std::to_string(gm.AllTalentLevel));
  EXPECT_FALSE(learn.GetState().canLearn);
  press([&] { learn.ClickLearn(); });
  EXPECT_EQ(air.PrefTalentLevel(), 1) << "no point left, no level";
  learn.HHide();

  // Reset: the talent and what depends on it, all the way down; its points come back.
  UserData::SetPlayerLevel(5);
  // Player level 5 adds one point to the 4 already spent. Rampant takes it, and may do so because
  // air has reached level 2.
  press([&] { t.ClickItem(index(rampant)); });
  press([&] { learn.ClickLearn(); });
  ASSERT_EQ(rampant.PrefTalentLevel(), 0);
  learn.HHide();
  press([&] { t.ClickItem(index(punch)); });
  // Resetting punch also takes down air, which needs punch, and rampant, which needs air. The
  // points return as 2 + 2 + 1 = 5.
  press([&] { learn.ClickReset(); });
  EXPECT_EQ(punch.PrefTalentLevel(), -1);
  EXPECT_EQ(air.PrefTalentLevel(), -1);
  EXPECT_EQ(rampant.PrefTalentLevel(), -1);
  EXPECT_EQ(t.PointsText(), "Points left: 5");
  learn.HHide();

  // Written straight into the profile, past points and prerequisites, to put learned levels in the
  // two other branches. The full reset has to clear them as well.
  gm.GetTalent(TalentType::UtilityIncreaseGoldAndExp)->SetPrefTalentLevel(2);
  gm.GetTalent(TalentType::DefenseIncreaseOutfit)->SetPrefTalentLevel(0);
  press([&] { t.ClickResetAll(); });
  EXPECT_EQ(gm.CurrentTalentLevel(), 0);
}

TEST_F(ShopScreens, TapsKeysAndThePadReachTheSameOperations) {
  OpenScene(1'000'000);
  OpenScreen("shop");
  ShopView& shop = View<ShopView>();
  // A tap on a card selects it; keys move to Buy and press it.
  Tap(*shop.weaponCards[1]);
  EXPECT_EQ(Shop().SelectedWeaponID, Weapon(1).id);
  Settle();
  Key(Key::Up);  // the first key shows the ring
  // Focus is placed directly on Buy, so the Enter that follows tests the pressing and not the
  // route the arrow keys would take.
  Root().SetFocus(shop.buy, true);
  Key(Key::Enter);
  EXPECT_TRUE(Weapon(1).PrefHasWeapon());
  Settle();
  // The pad's A on a card of the outfit list.
  Tap(*shop.weaponCards[0]);  // something else is selected first
  Shop().SelectOutfit(0);
  Settle();
  Root().SetFocus(shop.fire, true);
  Pad(PadButton::A);
  // The pad gives a press without a hold, yet firing goes on for a moment and must have ended by
  // itself 40 frames later.
  EXPECT_TRUE(Shop().display.Get()->firing()) << "Fire by the pad fires a burst";
  Frame(40);
  EXPECT_FALSE(Shop().display.Get()->firing());
  // Holding the FIRE button fires until it is let go.
  Settle();
  // An injected pointer stays down until it is released, which is why firing lasts here; the
  // release below uses the same pointer number and the same spot.
  input.InjectPointer(1, shop.fire->rect().Center(), true);
  Frame(3);
  EXPECT_TRUE(Shop().display.Get()->firing());
  input.InjectPointer(1, shop.fire->rect().Center(), false);
  Frame(2);
  EXPECT_FALSE(Shop().display.Get()->firing());
  Key(Key::Escape);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Menu) << "Escape is Back";

  OpenScreen("upgrade");
  UpgradeView& upgrade = View<UpgradeView>();
  Root().SetFocus(upgrade.rows[3], true);
  Pad(PadButton::A);
  EXPECT_EQ(Upgrades().openRow, 3);
  // The focus moves to the Upgrade button on a frame after the row opens. The Enter below relies
  // on that: it buys the level with no further focus call.
  Frame();
  EXPECT_EQ(Root().focused(), upgrade.upgrade) << "the open row's Upgrade takes the focus";
  Settle();
  Key(Key::Enter);
  EXPECT_EQ(Registry().upgradeCharacters[3]->PrefLevel(), 1);
  Settle();
  // Escape works in layers: with a row open it closes the row, whereas in the shop above, with
  // nothing open, it led to the menu.
  Key(Key::Escape);
  EXPECT_EQ(Upgrades().openRow, -1) << "Back closes the open row first";

  OpenScreen("talents");
  TalentsView& talents = View<TalentsView>();
  Tap(*talents.nodes[0]);
  EXPECT_TRUE(UITalentLearnPopup::gInstance()->IsShow);
  Settle();
  // The tap lands on the popup's own button, and the talent goes from -1, not learned, to 0, its
  // first level.
  Tap(*talents.learn);
  EXPECT_EQ(Registry().talents[0]->PrefTalentLevel(), 0);
  Settle();
  Key(Key::Escape);
  EXPECT_FALSE(UITalentLearnPopup::gInstance()->IsShow);
}

TEST_F(ShopScreens, ADamagedProfileOwnsNothingExtraAndNoScreenBreaks) {
  // The values go into the store before the scene opens, because the registry loads afresh for
  // this profile and must meet them on its first read.
  PersistentStore& s = PersistentStore::Current();
  s.SetInt("EquippingOutfitID", 77);
  s.SetInt("EquippingWeaponID", 500);
  s.SetInt("Weapon1_Level", 400);
  s.SetString("Outfit2", "yes please");
  s.SetInt("Outfit3", 0);
  s.SetInt("CharacterParameter_Health_Level", -9);
  s.SetInt("Talents_DamagePunchDamage_Level", 99);
  // Starts before the scene opens so that messages logged while the profile is being read are
  // caught too.
  log::Capture capture;
  OpenScene(0);
  for (const char* name : {"shop", "upgrade", "talents"}) OpenScreen(name);
  OpenScreen("shop");
  EXPECT_EQ(Shop().SelectedWeaponID, Weapon(0).id) << "an unknown equipped weapon starts on the first";
  EXPECT_EQ(Shop().SelectedOutfitID, 0);
  EXPECT_EQ(Weapon(1).PrefCurrentLevel(), WeaponProperty::MAX_LEVEL_WEAPON) << "the nearest valid level";
  EXPECT_FALSE(Registry().GetOutfitData(2)->PrefHasOutfit());
  EXPECT_FALSE(Registry().GetOutfitData(3)->PrefHasOutfit());
  // The stored -9 is below the range and reads as level 0, shown as "Level 1". The 99 on the
  // talent below is above it and reads as the top level, "5/5".
  EXPECT_EQ(Upgrades().items[4].GetState().levelText, "Level 1");
  EXPECT_EQ(Registry().talents[0]->GetLevelText(), "5/5");
  // Besides counting as not owned, each bad outfit value must be reported by key and content, so
  // the log shows which entry was refused.
  EXPECT_TRUE(capture.Contains("\"Outfit2\" holds the text \"yes please\"")) << capture.Text();
  EXPECT_TRUE(capture.Contains("\"Outfit3\" holds 0")) << capture.Text();
}

}  // namespace
}  // namespace rb
