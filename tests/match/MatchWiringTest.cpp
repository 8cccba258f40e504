// What a real match hands on to the rest of the game: the fight's kills, damage, headshots,
// pick-ups and won level reach the in-game missions, today's missions and the achievements;
// the end screen credits the profile once per match and the video bonus once per screen,
// and the next match plays on from the stored profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "match/EndGameFlow.h"
#include "match/MatchSceneFixture.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "stickman/CharacterFighting.h"
#include "ui/InGameUI.h"
#include "ui/UIController.h"
#include "weapons/WeaponFactory.h"

using namespace rb;

namespace {

struct MatchWiring : matchtest::MatchScene {
  // A match at `level` that only the test fights in: the enemies' AI is off, nothing drops
  // from the sky, and three enemy deaths reach the target.
  void StartQuietMatch(int level) {
    Open(level);
    AddGateway();
    Match().AllowComputer = false;
    Match().curveIncreasePoint = Curve::Constant(0);
    StartMatch();
    QuietArena();
  }
  void QuietArena() {
    Match().StopSpawner();
    Match().ClearGame();
    Frames(1);
  }
  // The end routine's slow motion and interstitial, then the end screen.
  EndGameUI& EndScreen() {
    Frames(60 * 3);
    EndGameUI* end = EndGameUI::gInstance();
    EXPECT_TRUE(end && end->IsShow);
    return *end;
  }
  static int WeaponAchievementProgress(AchievementType type) {
    for (const AchievementUnlockWeapon& a : GameManager::gInstance()->achievementWeapons) {
      if (a.type == type) return a.Progress();
    }
    ADD_FAILURE() << "no weapon achievement of type " << static_cast<int>(type);
    return -1;
  }
};

template <typename M>
std::vector<Mission*> OfType(const std::vector<std::shared_ptr<M>>& list, MissionType type) {
  std::vector<Mission*> out;
  for (const auto& m : list) {
    if (m && m->type == type) out.push_back(m.get());
  }
  return out;
}

TEST_F(MatchWiring, TheFightMovesEveryMissionOfItsTypeAndSharedProgressOnce) {
  static constexpr int kLevel = 3;
  StartQuietMatch(kLevel);
  // Missions of every type the fight reports. Kill stands twice among today's missions and
  // the achievements: rows of one kind and type share one stored progress. The match's own
  // set gains a "complete the level" goal.
  auto daily = [](MissionType t) { return std::make_shared<DailyMission>(Mission(t, 1, 100), kLevel); };
  MissionManager::todayMissions = {daily(MissionType::Kill), daily(MissionType::Kill), daily(MissionType::DealDamage),
                                   daily(MissionType::Headshot), daily(MissionType::PickupWeapon),
                                   daily(MissionType::CompleteLevel)};
  MissionManager::achievements.push_back(std::make_shared<Achievement>(MissionType::Kill, 20, 500));
  MissionManager::inGameMissions.push_back(
      std::make_shared<IngameMission>(Mission(MissionType::CompleteLevel, 1, 100), kLevel));
  // Counting starts here, whatever the countdown's falling weapons did.
  for (const auto& m : MissionManager::todayMissions) m->SetProgress(0);
  for (const auto& m : MissionManager::achievements) m->SetProgress(0);
  for (const auto& m : MissionManager::inGameMissions) m->SetProgress(0);
  const int kills0 = WeaponAchievementProgress(AchievementType::Kill);
  const int headshots0 = WeaponAchievementProgress(AchievementType::Headshot);

  // A headshot that leaves the enemy standing, so a frame must pass before the next blow.
  DamageInformation headshot(10, false, true, DamageSource::Punch);
  ASSERT_TRUE(Enemy(1)->characterHealth->TakeDamage(headshot, Me(), nullptr));
  ASSERT_TRUE(Enemy(1)->isAlive);
  Frames(1);

  // A weapon lying against the unarmed player's body is picked up on touch.
  ASSERT_FALSE(Me()->characterFighting->hasWeapon());
  weapons::CreateWeapon(*world, 0, Me()->mainRig->transform().position(), Quat::Identity(), nullptr);
  for (int i = 0; i < 60 && !Me()->characterFighting->hasWeapon(); ++i) Frames(1);
  ASSERT_TRUE(Me()->characterFighting->hasWeapon());

  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), Me());
  ASSERT_EQ(Match().lastResult, 1) << "three kills win at a target of 120";

  const int damage = static_cast<const GameManager*>(GameManager::gInstance())->GetIngameStat(IngameStatType::Damage)->amount;
  EXPECT_GT(damage, 0);
  struct Case {
    MissionType type;
    int64_t progress;
  };
  for (Case c : {Case{MissionType::Kill, 3}, Case{MissionType::DealDamage, damage}, Case{MissionType::Headshot, 1},
                 Case{MissionType::PickupWeapon, 1}, Case{MissionType::CompleteLevel, kLevel}}) {
    const auto inGame = OfType(MissionManager::inGameMissions, c.type);
    const auto today = OfType(MissionManager::todayMissions, c.type);
    const auto lifetime = OfType(MissionManager::achievements, c.type);
    ASSERT_FALSE(inGame.empty() || today.empty() || lifetime.empty()) << MissionTypeName(c.type);
    for (const auto* kind : {&inGame, &today, &lifetime}) {
      for (Mission* m : *kind) EXPECT_EQ(m->Progress(), c.progress) << m->PrepKey();
    }
  }
  EXPECT_TRUE(OfType(MissionManager::inGameMissions, MissionType::CompleteLevel).at(0)->CanReward())
      << "winning completes the level";
  EXPECT_EQ(WeaponAchievementProgress(AchievementType::Kill), kills0 + 3);
  EXPECT_EQ(WeaponAchievementProgress(AchievementType::Headshot), headshots0 + 1);
}

TEST_F(MatchWiring, AWinCreditsTheEndScreenTotalsOnceAndTheVideoOnce) {
  // A player level whose requirement the match cannot reach, so the experience stays put.
  UserData::SetPlayerLevel(10);
  UserData::SetPlayerExp(100);
  UserData::SetCoin(1000);
  StartQuietMatch(5);
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), Me());
  ASSERT_EQ(Match().lastResult, 1);
  Frames(30);
  EXPECT_EQ(UserData::Coin(), 1000) << "nothing is paid before the end screen";

  EndGameUI& end = EndScreen();
  const endgame::Credited paid = endgame::LastCredited();
  // Level 5 completed (440 coins, 700 exp) and three kills (330 coins, 630 exp).
  EXPECT_EQ(paid.coins, 770);
  EXPECT_EQ(paid.exp, 1330);
  EXPECT_EQ(end.totalCoin, paid.coins);
  EXPECT_EQ(end.totalExp, paid.exp);
  // The in-game missions the match reached are paid beside the rows.
  const int64_t start = 1000 + paid.missionCoins;
  EXPECT_TRUE(end.won);
  EXPECT_EQ(UserData::Coin(), start + paid.coins);
  EXPECT_EQ(UserData::PlayerExp(), 100 + paid.exp);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 6);
  EXPECT_EQ(WeaponAchievementProgress(AchievementType::CompleteLevel), 6);
  auto earned = [] { return OfType(MissionManager::achievements, MissionType::EarnCoin).at(0)->Progress(); };
  EXPECT_EQ(earned(), paid.coins);

  Frames(120);  // the screen stays up: nothing is paid again
  EXPECT_EQ(UserData::Coin(), start + paid.coins);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 6);

  // A video closed before its end pays nothing; the one watched pays once.
  end.ClickWatchVideo();
  FinishVideo(false);
  EXPECT_EQ(UserData::Coin(), start + paid.coins);
  EXPECT_FALSE(end.videoTaken);
  for (int click = 1; click <= 2; ++click) {
    Frames(40);  // past the button's guard
    end.ClickWatchVideo();
    if (ads->showing()) FinishVideo(true);
    EXPECT_EQ(UserData::Coin(), start + 6 * paid.coins) << "click " << click;
    EXPECT_EQ(endgame::LastCredited().coins, 6 * paid.coins) << "click " << click;
    EXPECT_EQ(endgame::LastCredited().exp, paid.exp) << "the video pays coins only";
    EXPECT_EQ(earned(), 6 * paid.coins) << "click " << click;
  }
  EXPECT_EQ(UserData::PlayerExp(), 100 + paid.exp);
}

TEST_F(MatchWiring, TheNextMatchPlaysOnFromTheStoredProfileAndALossKeepsTheLevel) {
  UserData::SetPlayerLevel(10);
  StartQuietMatch(5);
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), Me());
  EndGameUI& end = EndScreen();
  const int64_t coins = UserData::Coin();
  const int exp = UserData::PlayerExp();
  ASSERT_EQ(UserData::CurrentPlayingLevel(), 6);

  end.ClickContinue();
  EXPECT_FALSE(end.IsShow);
  Frames(2);
  ChooseWeaponPregameUI::gInstance()->ClickFight();
  Frames(150);
  QuietArena();
  EXPECT_EQ(UIController::gInstance()->inGameUI->level(), 6);
  for (const IngameStat& s : GameManager::gInstance()->ingameStats) {
    EXPECT_EQ(s.level, 6);
    EXPECT_EQ(s.amount, 0) << "the last match's rows start again";
  }

  Kill(Enemy(1), Me());
  Kill(Me(), Enemy(2));
  ASSERT_TRUE(RevivalUI_Rewarded::gInstance()->IsShow);
  RevivalUI_Rewarded::gInstance()->ClickNoThanks();
  ASSERT_EQ(Match().lastResult, 2);
  EndScreen();
  const endgame::Credited paid = endgame::LastCredited();
  // One kill at level 6; a lost level pays nothing. In single precision 1.06 x 200 falls
  // just short of 212.
  EXPECT_EQ(paid.coins, 111);
  EXPECT_EQ(paid.exp, 211);
  EXPECT_FALSE(end.won);
  EXPECT_EQ(UserData::Coin(), coins + paid.coins + paid.missionCoins);
  EXPECT_EQ(UserData::PlayerExp(), exp + paid.exp);
  EXPECT_EQ(UserData::CurrentPlayingLevel(), 6) << "a loss replays the level";
  end.ClickWatchVideo();
  FinishVideo(true);
  EXPECT_EQ(UserData::Coin(), coins + 6 * paid.coins + paid.missionCoins);
}

}  // namespace
