// Targets, rewards, texts, stored progress and claims of the three mission kinds.
#include "meta/missions/MissionFixture.h"

#include <climits>

#include "core/Log.h"

using namespace rb;
using rb::missiontest::MissionTest;

namespace {

TEST_F(MissionTest, AchievementTargetAndRewardGrowWithEachClaim) {
  Achievement a(MissionType::Kill, 10, 100);
  struct Step { int step; int64_t target, reward; };
  const Step steps[] = {{0, 10, 100}, {1, 24, 110}, {2, 43, 121}, {3, 69, 133}};
  for (const Step& s : steps) {
    a.SetCurrentStep(s.step);
    EXPECT_EQ(a.GetAmount(), s.target) << "step " << s.step;
    EXPECT_EQ(a.GetReward(), s.reward) << "step " << s.step;
  }
  // A damaged step neither hangs the sum nor wraps into a target every progress meets.
  a.SetCurrentStep(INT_MAX);
  a.SetProgress(INT64_MAX - 1);
  EXPECT_EQ(a.GetAmount(), INT64_MAX);
  EXPECT_FALSE(a.CanReward());
}

TEST_F(MissionTest, DailyAndInGameTargetsScaleWithTheLevelOfTheDraw) {
  struct Case { MissionType type; int base, level; int64_t daily, inGame; };
  const Case cases[] = {
      {MissionType::Kill, 100, 10, 121, 150},
      {MissionType::Kill, 100, 1, 102, 104},  // 1.05 x 100 is 104.99999 in single precision
      {MissionType::DealDamage, 1000, 100, 7244, 6000},
      {MissionType::CompleteLevel, 1, 37, 2, 37},  // in a match: the level itself
      // Logins and collected daily missions restart from zero every day: a scaled target
      // (7 logins in one day) could never be met.
      {MissionType::Login, 1, 100, 1, 6},
      {MissionType::CompleteDaily, 3, 100, 3, 18},
  };
  for (const Case& c : cases) {
    const Mission entry(c.type, c.base, 100);
    EXPECT_EQ(DailyMission(entry, c.level).GetAmount(), c.daily) << MissionTypeName(c.type) << " at " << c.level;
    EXPECT_EQ(IngameMission(entry, c.level).GetAmount(), c.inGame) << MissionTypeName(c.type) << " at " << c.level;
  }
  const Mission entry(MissionType::Kill, 5, 200);
  EXPECT_EQ(DailyMission(entry, 1).GetReward(), 204);
  EXPECT_EQ(DailyMission(entry, 100).GetReward(), 1448);
  EXPECT_EQ(IngameMission(entry, 100).GetReward(), 886);
}

TEST_F(MissionTest, DescriptionsAndSpritesFollowTheType) {
  const Mission entry(MissionType::Kill, 100, 100);
  DailyMission daily(entry, 10);
  EXPECT_EQ(daily.Description(), "Kill 121 enemy");
  EXPECT_EQ(daily.SpriteName(), "mission-kill");
  EXPECT_EQ(Achievement(MissionType::PickupWeapon, 10, 0).Description(), "Pickup 10 weapons");
  EXPECT_EQ(Achievement(MissionType::PickupWeapon, 10, 0).SpriteName(), "mission-pickup-Weapon");
  EXPECT_EQ(IngameMission(Mission(MissionType::CompleteLevel, 1, 0), 12).Description(), "Complete level 12");

  log::Capture cap;
  Mission stray(static_cast<MissionType>(42), 1, 1);
  EXPECT_EQ(stray.Description(), "");
  EXPECT_EQ(stray.SpriteName(), "");
  EXPECT_TRUE(cap.Contains("Why here"));
}

TEST_F(MissionTest, ProgressIsStoredPerKindAndTypeAsDecimalText) {
  DailyMission daily(Mission(MissionType::Kill, 5, 10), 1);
  Achievement ach(MissionType::Kill, 5, 10);
  IngameMission inGame(Mission(MissionType::Kill, 5, 10), 1);
  int changes = 0;
  EventSubscription<> sub(inGame.OnChange, [&] { ++changes; });

  daily.UpdateMissionProgress(3);
  daily.UpdateMissionProgress(4);
  ach.SetMissionProgress(5'000'000'000);
  inGame.UpdateMissionProgress(2);
  EXPECT_EQ(store().GetString("DailyMission_Kill_Progress"), "7");
  EXPECT_EQ(store().GetString("Achievement_Kill_Progress"), "5000000000");
  EXPECT_EQ(inGame.Progress(), 2);
  EXPECT_FALSE(store().HasKey("InGameMission_Kill_Progress"));
  EXPECT_EQ(changes, 0);  // in-game progress raises nothing

  // Another object of the same kind and type reads the same stored progress.
  EXPECT_EQ(DailyMission(Mission(MissionType::Kill, 1, 1), 50).Progress(), 7);
  EXPECT_EQ(DailyMission(Mission(MissionType::Headshot, 1, 1), 1).Progress(), 0);
}

TEST_F(MissionTest, UnparsableProgressReadsZeroUntilTheNextStore) {
  DailyMission daily(Mission(MissionType::Kill, 5, 10), 1);
  store().SetString("DailyMission_Kill_Progress", "12abc");
  log::Capture cap;
  EXPECT_EQ(daily.Progress(), 0);
  EXPECT_EQ(daily.Progress(), 0);
  EXPECT_EQ(cap.Count("\"DailyMission_Kill_Progress\""), 1);  // once per damage, not per read
  daily.UpdateMissionProgress(2);
  EXPECT_EQ(store().GetString("DailyMission_Kill_Progress"), "2");
  // An older build's integer is kept rather than lost.
  store().SetInt("Achievement_Kill_Progress", 41);
  EXPECT_EQ(Achievement(MissionType::Kill, 5, 10).Progress(), 41);
}

TEST_F(MissionTest, ClaimsPayAsEachKindSays) {
  // Daily: once, with the taken flag and one completed daily mission for the weapons.
  store().SetInt("AchievementWeapon_9_CompleteDailyMission_Progress", 0);
  DailyMission daily(Mission(MissionType::Kill, 5, 200), 1);
  int changes = 0;
  EventSubscription<> sub(daily.OnChange, [&] { ++changes; });
  daily.TakeReward();
  daily.TakeReward();
  EXPECT_EQ(UserData::Coin(), 204);
  EXPECT_TRUE(daily.IsTook());
  EXPECT_EQ(store().GetInt("DailyMission_Kill_Took"), 1);
  EXPECT_EQ(changes, 1);

  // Achievement: pays at the current step, moves on, keeps the lifetime progress.
  Achievement ach(MissionType::Kill, 10, 100);
  ach.SetProgress(30);
  ASSERT_TRUE(ach.CanReward());
  ach.TakeReward();
  EXPECT_EQ(UserData::Coin(), 304);
  EXPECT_EQ(store().GetInt("Achievement_Kill_Step"), 1);
  EXPECT_EQ(ach.GetAmount(), 24);
  EXPECT_TRUE(ach.CanReward());  // 30 still counts against the next target
  ach.TakeReward();
  EXPECT_FALSE(ach.CanReward());  // 30 of 43

  // In-game: coins only.
  IngameMission(Mission(MissionType::Kill, 1, 100), 0).TakeReward();
  EXPECT_EQ(UserData::Coin(), 514);
}

TEST_F(MissionTest, TakingADailyRewardCountsTowardsTheWeaponAchievement) {
  auto j = test::FixtureRegistry();
  j["achievementWeapons"].push_back({{"id", 5}, {"type", "CompleteDailyMission"}, {"amount", 2}, {"weaponToUnlock", 12}});
  gm = &test::InstallRegistry(j);
  DailyMission(Mission(MissionType::Kill, 1, 1), 1).TakeReward();
  EXPECT_EQ(store().GetInt("AchievementWeapon_5_CompleteDailyMission_Progress"), 1);
  EXPECT_FALSE(gm->GetWeaponPrefab(12)->property.PrefHasWeapon());
  DailyMission(Mission(MissionType::Headshot, 1, 1), 1).TakeReward();
  EXPECT_TRUE(gm->GetWeaponPrefab(12)->property.PrefHasWeapon());
}

}  // namespace
