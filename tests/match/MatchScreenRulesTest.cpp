// The rules of the match's screens in the real game scene: the weapon choice's entries and
// trial weapons, the revival countdown in game time, the end screen's pop-ups (the talent
// reminder, the rating prompt), the in-game missions it pays, the toasts, and the screens
// opened for a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "match/EndGameFlow.h"
#include "match/MatchSceneFixture.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "services/GameFacts.h"
#include "stickman/CharacterFighting.h"
#include "ui/ScreenSets.h"
#include "ui/UINotification.h"
#include "ui/UIController.h"
#include "weapons/WeaponBase.h"

using namespace rb;

namespace {

// Each test plays through the real scene: open it at a level, act through the screens' own click
// methods, step frames, then compare the screens' state and the saved coins. The helpers build on
// one another: QuietMatch brings a match under way, and Win or Lose ends it and steps three
// seconds until the end screen is up. The gateway is an object of the world, so it is added after
// Open and goes when the world does. Saved data and the once-a-run flags outlive a world, and
// several tests rely on that.
struct MatchScreenRules : matchtest::MatchScene {
  ChooseWeaponPregameUI& Pregame() { return *ChooseWeaponPregameUI::gInstance(); }
  // A match whose enemies stand still and nothing falls from the sky; three deaths win it.
  void QuietMatch(int level) {
    // An open scene is kept and the level argument is then unused, so a second QuietMatch in the
    // same test plays another match in the same run.
    if (!world) {
      Open(level);
      AddGateway();
    }
    // Set before StartMatch, because that call already steps 152 frames of play.
    Match().AllowComputer = false;
    Match().curveIncreasePoint = Curve::Constant(0);
    StartMatch();
    // The spawner stops before the clear, so it cannot refill what has just been removed.
    Match().StopSpawner();
    Match().ClearGame();
  }
  EndGameUI& Win() {
    for (int i = 1; i <= 3; ++i) Kill(Enemy(i), Me());
    // 180 frames of 1/60 s give the three seconds in which the end screen comes up.
    Frames(60 * 3);
    return *EndGameUI::gInstance();
  }
  EndGameUI& Lose() {
    Kill(Me(), Enemy(1));
    // The death opens the revival offer at once. Left unanswered it would run for five seconds,
    // longer than the three stepped below, and the end screen would not be up yet.
    RevivalUI_Rewarded::gInstance()->ClickNoThanks();
    Frames(60 * 3);
    return *EndGameUI::gInstance();
  }
  // The index is the place in the catalogue, not the weapon's id; at() throws if it is out of
  // range.
  static WeaponProperty& WeaponAt(size_t i) { return GameManager::gInstance()->weaponPools.at(i).property; }
  std::vector<std::string> SortNames() {
    std::vector<std::string> out;
    for (const ChooseWeaponItemUI& i : Pregame().items()) out.push_back(i.sortName);
    return out;
  }
};

TEST_F(MatchScreenRules, TheWeaponChoiceListsNoWeaponTheOwnedInCatalogueOrderThenThreeTrials) {
  Open(1);
  AddGateway();
  // Unlocked as 5 and then 2, so the expected 2 before 5 can only come from catalogue order, not
  // from the order of purchase.
  WeaponAt(5).PrefUnlockWeapon();
  WeaponAt(2).PrefUnlockWeapon();
  Match().Play();
  Frames(2);
  ASSERT_TRUE(Pregame().IsShow);
  const auto& items = Pregame().items();
  // The four are "No Weapon", weapon000, which is owned without being unlocked here, and the two
  // just unlocked.
  ASSERT_EQ(items.size(), 4u + ChooseWeaponPregameUI::kTrialCount);
  const std::vector<std::string> names = SortNames();
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"No Weapon", "weapon000", "weapon002", "weapon005"}));
  for (size_t i = 4; i < items.size(); ++i) {
    const ChooseWeaponItemUI& t = items[i];
    EXPECT_TRUE(t.isFreeTrialWeapon);
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(t.sortName.rfind("zFreeTrialWeapon", 0), 0u) << t.sortName;
    EXPECT_FALSE(GameManager::gInstance()->GetWeaponPrefab(t.linkWeapon)->property.PrefHasWeapon()) << "a trial lends";
    // Trial levels count from zero: 5 to 14 in the data read as "Lvl 6" to "Lvl 15" on the screen.
    EXPECT_GE(t.trialWeaponLevel, 5);
    EXPECT_LE(t.trialWeaponLevel, 14);
    EXPECT_EQ(ChooseWeaponPregameUI::LevelText(t), "Lvl " + std::to_string(t.trialWeaponLevel + 1));
  }
  // In byte order 'N' comes before 'w' and 'w' before 'z', so sorting by this one name puts "No
  // Weapon" first and the trials last.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

  // Bought in the shop while the list shows: an owned entry at once, no longer a trial.
  const int lent = items.back().linkWeapon;
  // No frame is stepped after the purchase: the list has to follow the unlock itself, and the
  // items reference sees the change.
  GameManager::gInstance()->GetWeaponPrefab(lent)->property.PrefUnlockWeapon();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(),
                          [lent](const ChooseWeaponItemUI& i) { return i.linkWeapon == lent && !i.isFreeTrialWeapon; }));
  EXPECT_FALSE(std::any_of(items.begin(), items.end(),
                           [lent](const ChooseWeaponItemUI& i) { return i.linkWeapon == lent && i.isFreeTrialWeapon; }));

  // Tapping an owned entry equips it; "No weapon" stands for -1.
  Pregame().ClickItem(WeaponAt(2).id, false);
  EXPECT_EQ(UserData::EquippingWeaponID(), WeaponAt(2).id);
  Frames(20);  // past the scene's guard
  Pregame().ClickItem(-1, false);
  EXPECT_EQ(UserData::EquippingWeaponID(), -1);
  EXPECT_TRUE(ChooseWeaponPregameUI::IsEquipped(items.front()));

  // Fight: the gateway counts a match played, and the trials go.
  const int played = gateway->pacing.PlayCount;
  Pregame().ClickFight();
  EXPECT_FALSE(Pregame().IsShow);
  EXPECT_EQ(gateway->pacing.PlayCount, played + 1);
  EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const ChooseWeaponItemUI& i) { return i.isFreeTrialWeapon; }));

  // With every weapon owned there is nothing to lend.
  for (WeaponEntry& w : GameManager::gInstance()->weaponPools) w.property.PrefUnlockWeapon();
  Match().Play();
  Frames(2);
  ASSERT_TRUE(Pregame().IsShow);
  EXPECT_TRUE(std::none_of(items.begin(), items.end(), [](const ChooseWeaponItemUI& i) { return i.isFreeTrialWeapon; }));
}

TEST_F(MatchScreenRules, ATrialWeaponIsLentOnlyForAWatchedVideoAndStartsTheFightWithIt) {
  Open(1);
  AddGateway();
  Match().AllowComputer = false;
  Match().Play();
  Frames(2);
  // A copy, not a reference: the list drops its trials when the fight starts, and the id and level
  // are still needed after that.
  const ChooseWeaponItemUI trial = Pregame().items().back();
  ASSERT_TRUE(trial.isFreeTrialWeapon);

  Pregame().ClickItem(trial.linkWeapon, true);
  // The adapter keeps its calls as text, so the last entry shows that the tap asked for a rewarded
  // video under this placement.
  EXPECT_EQ(ads->calls.back(), "rewarded:rewarded_trial_weapon_");
  Pregame().ClickFight();
  EXPECT_TRUE(Pregame().IsShow) << "nothing else is pressed while the video plays";
  FinishVideo(false);
  EXPECT_TRUE(Pregame().IsShow) << "a video closed early lends nothing";
  EXPECT_EQ(Pregame().trialWeaponID, -1);

  Frames(40);
  Pregame().ClickItem(trial.linkWeapon, true);
  FinishVideo(true);
  EXPECT_FALSE(Pregame().IsShow) << "the watched video starts the fight";
  EXPECT_EQ(Match().trialWeaponID, trial.linkWeapon);
  // The same wait as in StartMatch: the weapon is looked for once the countdown is over.
  Frames(150);
  WeaponBase* held = Me()->characterFighting->equippingWeapon.Get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->weaponProperty->id, trial.linkWeapon);
  // Both levels count from zero, so they are compared without the +1 that the label adds.
  EXPECT_EQ(held->levelWeapon, trial.trialWeaponLevel);
  EXPECT_FALSE(held->weaponProperty->PrefHasWeapon()) << "lent, not given";
}

TEST_F(MatchScreenRules, TheRevivalCountdownRunsInGameTimeAndHoldsForItsVideo) {
  struct Case {
    const char* what;
    std::function<void(RevivalUI_Rewarded&)> act;
    bool revived;
  };
  // Each act starts with the offer just opened. 305 frames are 5.08 s, a little more than the five
  // seconds it stands.
  const Case cases[] = {
      {"the countdown runs out", [&](RevivalUI_Rewarded&) { Frames(60 * 5 + 5); }, false},
      {"No thanks at 4.9 s",
       [&](RevivalUI_Rewarded& r) {
         // 294 frames / 60 = 4.9 s, just inside the offer. A failed ASSERT here leaves only the
         // lambda, and the checks after the act still run.
         Frames(294);
         ASSERT_TRUE(r.IsShow);
         r.ClickNoThanks();
       },
       false},
      {"a paused game holds the countdown",
       [&](RevivalUI_Rewarded& r) {
         // With the scale at 0 the 480 frames add no game time, so the full five seconds are still
         // to run once it is back at 1.
         world->time().SetTimeScale(0);
         Frames(60 * 8);
         ASSERT_TRUE(r.IsShow) << "8 s of real time passed, no game time";
         world->time().SetTimeScale(1);
         Frames(60 * 5 + 5);
       },
       false},
      {"a video watched as the seconds run out",
       [&](RevivalUI_Rewarded& r) {
         // Four seconds before the tap and three after make seven, so the offer is still up only
         // if the video holds the countdown.
         Frames(60 * 4);
         r.ClickWatchVideo();
         Frames(60 * 3);  // the video plays past the offer's five seconds
         ASSERT_TRUE(r.IsShow);
         FinishVideo(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old world goes before Open builds the next. Assignment alone would construct the new one
    // first, and for a moment two scenes would be alive together.
    world.reset();
    Open(1);
    AddGateway();
    QuietMatch(1);
    Kill(Me(), Enemy(1));
    RevivalUI_Rewarded& rev = *RevivalUI_Rewarded::gInstance();
    ASSERT_TRUE(rev.IsShow);
    c.act(rev);
    EXPECT_FALSE(rev.IsShow);
    // 0 means the match is still undecided, as after a revival; 2 means it is lost.
    EXPECT_EQ(Match().lastResult, c.revived ? 0 : 2);
    EXPECT_EQ(Match().revivalsDone(), c.revived ? 1 : 0);
  }
}

TEST_F(MatchScreenRules, TheTalentReminderComesAfterALossOncePerRunAndUpgradeNowLeavesForTheTalents) {
  UserData::SetPlayerLevel(10);  // talent points to spend
  QuietMatch(3);
  UITalentRemind& remind = *UITalentRemind::gInstance();
  Win();
  EXPECT_FALSE(remind.IsShow) << "not after a win";
  EndGameUI::gInstance()->ClickContinue();
  Frames(2);
  // The same world goes on, so the reminder's once-a-run flag is still unset from the win and the
  // loss can show it.
  QuietMatch(4);
  Lose();
  ASSERT_TRUE(remind.IsShow);
  EXPECT_GT(remind.pointsLeft, 0);
  remind.ClickUpgradeNow();
  EXPECT_FALSE(remind.IsShow);
  EXPECT_FALSE(EndGameUI::gInstance()->IsShow);
  EXPECT_EQ(Me(), nullptr) << "the match is removed";
  EXPECT_EQ(UIController::gInstance()->GetCurrentState(), GameUIState::Talents);

  // A second loss in the same run: the flag set by the first reminder is cleared only in SetUp, so
  // this one has to stay quiet.
  QuietMatch(4);
  Lose();
  EXPECT_TRUE(EndGameUI::gInstance()->IsShow);
  EXPECT_FALSE(remind.IsShow) << "once a run";
}

TEST_F(MatchScreenRules, TheCoinRatingPromptPaysOnceAndAsksNoMoreOnceRated) {
  int reviews = 0;
  GameFacts::Get().requestInAppReview = [&reviews] { ++reviews; };
  Open(3);
  AddGateway();
  // The source answers a single key, and every other key gets an empty value. It is in place
  // before the win, when the prompt takes its reward from it.
  gateway->config.source = [](const char* key) {
    return std::string(key) == "rate_game_earn_coin" ? ConfigValue{"500"} : ConfigValue{};
  };
  QuietMatch(3);
  Win();
  UIRateGame& rate = *UIRateGame::gInstance();
  ASSERT_TRUE(rate.IsShow);
  EXPECT_EQ(rate.coinReward, 500);
  EXPECT_EQ(rate.stars, 3) << "three stars to begin with";
  // Read after the win, so the match's own pay is already in and the difference is the prompt's
  // 500 alone.
  const int64_t coins = UserData::Coin();
  rate.ClickRate();
  EXPECT_FALSE(rate.IsShow);
  EXPECT_EQ(UserData::Coin(), coins + 500);
  EXPECT_EQ(reviews, 1) << "the store page";
  EXPECT_TRUE(UIRateGame::Rated());

  // With the once-a-run flag cleared, only the stored rating can keep the prompt away.
  UIRateGame::isShowThisSeason = false;  // a later run
  EndGameUI::gInstance()->ClickContinue();
  Frames(2);
  QuietMatch(4);
  Win();
  EXPECT_FALSE(rate.IsShow) << "a player who rated is not asked again";
  // The review hook holds a reference to this test's local counter, so it must not outlive the
  // test.
  GameFacts::Get().Reset();
}

TEST_F(MatchScreenRules, TheEndScreenPaysTheInGameMissionsReachedOnce) {
  QuietMatch(2);
  ASSERT_FALSE(MissionManager::inGameMissions.empty());
  IngameMission& reached = *MissionManager::inGameMissions.front();
  // Progress exactly equal to the amount counts as reached. The others are set to 0, so the pay is
  // this one reward and nothing more.
  reached.SetProgress(reached.GetAmount());
  for (size_t i = 1; i < MissionManager::inGameMissions.size(); ++i) MissionManager::inGameMissions[i]->SetProgress(0);
  const int64_t before = UserData::Coin();
  EndGameUI& end = Lose();
  ASSERT_EQ(end.missions.size(), MissionManager::inGameMissions.size());
  EXPECT_TRUE(end.missions.front().done);
  EXPECT_EQ(end.missionCoin, reached.GetReward());
  EXPECT_EQ(endgame::LastCredited().missionCoins, reached.GetReward());
  // totalCoin leaves the mission reward out: with 100 coins before, 40 for the match and 25 for
  // the mission, the purse must hold 165.
  EXPECT_EQ(UserData::Coin(), before + end.totalCoin + reached.GetReward());
  Frames(120);
  EXPECT_EQ(UserData::Coin(), before + end.totalCoin + reached.GetReward()) << "paid once";
}

TEST_F(MatchScreenRules, ThreeToastsQueuedTogetherStayOneSecondOneSecondAndThreeSeconds) {
  Open(1);
  UINotification& toasts = *UINotification::gInstance();
  // The events the toasts listen to, with their texts.
  UserData::SetPlayerLevel(2);
  // The three events come with no frame between them, so all their toasts are still waiting in the
  // queue when it is compared.
  WeaponAt(3).PrefUnlockWeapon();
  WeaponAt(3).ForceUpgradeWeapon();
  const std::vector<std::string> texts{"Level Up\n[00FF00]2", "Unlock weapon\n[00FF00]" + WeaponAt(3).weaponName,
                                       "[00FF00]" + WeaponAt(3).weaponName + "\n[FFFFFF]Level 2"};
  ASSERT_EQ(std::vector<std::string>(toasts.notificationQueue.begin(), toasts.notificationQueue.end()), texts);

  struct Shown {
    std::string text;
    int frames = 0;
  };
  std::vector<Shown> shown;
  // 480 frames are 8 s, enough for the five seconds of toasts and any gaps. Hidden frames are not
  // counted, and a change of text starts a new entry.
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    if (!toasts.IsShow) continue;
    if (shown.empty() || shown.back().text != toasts.lblText) shown.push_back({toasts.lblText});
    ++shown.back().frames;
  }
  ASSERT_EQ(shown.size(), 3u);
  const int expected[] = {60, 60, 180};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shown[i].text, texts[i]);
    // Two frames of slack allow for the edges where one toast gives way to the next.
    EXPECT_NEAR(shown[i].frames, expected[i], 2) << texts[i];
  }
}

TEST_F(MatchScreenRules, EachMatchScreenOpensForAPictureAndPaysNothing) {
  struct Case {
    const char* name;
    std::function<bool()> shown;
  };
  // The checks look the screens up anew on each call, since every case has its own world.
  const Case cases[] = {
      {"pregame", [] { return ChooseWeaponPregameUI::gInstance()->IsShow; }},
      {"revival", [] { return RevivalUI_Rewarded::gInstance()->IsShow; }},
      {"end-win", [] { return EndGameUI::gInstance()->IsShow && EndGameUI::gInstance()->won; }},
      {"end-lose", [] { return EndGameUI::gInstance()->IsShow && !EndGameUI::gInstance()->won; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();
    // Level 10 leaves talent points to spend, so the reminder would have a reason to come up over
    // the lost match; a picture must keep it away.
    UserData::SetPlayerLevel(10);
    Open(5);
    const int64_t coins = UserData::Coin();
    ASSERT_TRUE(screens::OpenMatchScreen(c.name));
    Frames(30);
    EXPECT_TRUE(c.shown());
    EXPECT_EQ(UserData::Coin(), coins);
    EXPECT_EQ(UserData::CurrentPlayingLevel(), 5);
    EXPECT_FALSE(UITalentRemind::gInstance()->IsShow);
    EXPECT_FALSE(UIRateGame::gInstance()->IsShow);
  }
  // The world of the last case, "end-lose", is still open, so this is the pay of a lost match.
  EXPECT_GT(EndGameUI::gInstance()->totalCoin, 0) << "the picture shows what such a match pays";
  EXPECT_FALSE(screens::OpenMatchScreen("shop"));
}

}  // namespace
