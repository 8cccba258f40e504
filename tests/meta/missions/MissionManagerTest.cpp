// The day rollover, the daily draw, the in-game set and the progress walk.
#include "meta/missions/MissionFixture.h"

#include <set>

#include "core/Log.h"

using namespace rb;
using rb::missiontest::MissionTest;

namespace {

// Exercises the mission manager across days, restarts and matches, with the store carrying what
// must survive. Load compares the stored day with the clock and either draws new daily missions or
// restores the stored pool indices, then progress calls reach the achievements, daily missions and
// in-game missions of one type. The manager's lists are static, so Relaunch empties them before
// loading, and whatever is still there afterwards came from the store. The tests read the lists
// and the raw records side by side, splitting the stored indices at their dashes.
std::vector<int> StoredIds(const PersistentStore& s) {
  std::vector<int> ids;
  std::string text = s.GetString("SaveDailyMissionIDs");
  // The step erases up to and including the dash, so the search always starts at the next piece.
  // "4-0--2-3" gives 4, 0 and 2 here, with the empty piece skipped because its dash is at position
  // 0.
  for (size_t at = 0; (at = text.find('-')) != std::string::npos; text.erase(0, at + 1)) {
    if (at > 0) ids.push_back(std::stoi(text.substr(0, at)));
  }
  // A last piece without a closing dash, the 3 in "4-0--2-3", is still an index. Text ending in a
  // dash leaves nothing here.
  if (!text.empty()) ids.push_back(std::stoi(text));
  return ids;
}

TEST_F(MissionTest, FirstLoadDrawsFourDistinctMissionsAndCountsALogin) {
  // The level has to be set before Load, because the draw stores it and hands it to the missions.
  UserData::SetCurrentPlayingLevel(10);
  log::Capture cap;
  MissionManager::Load();
  EXPECT_TRUE(cap.Contains("Load new daily mission"));
  EXPECT_EQ(store().GetString("MissionDay"), "10:1:2024");
  EXPECT_EQ(store().GetInt("SaveLevelDailyMission"), 10);

  ASSERT_EQ(MissionManager::todayMissions.size(), 4u);
  const std::vector<int> ids = StoredIds(store());
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 4u);
  const MissionData& data = *MissionData::gInstance();
  for (size_t i = 0; i < 4; ++i) {
    // A stored number is a position in the daily pool, and the order of the numbers is the order
    // of the slots.
    EXPECT_EQ(MissionManager::todayMissions[i]->type, data.dailyMissionPool[ids[i]].type) << "slot " << i;
    EXPECT_EQ(MissionManager::todayMissions[i]->currentPlayingLevel, 10);
  }
  // The achievements are the pool's own objects.
  ASSERT_EQ(MissionManager::achievements.size(), data.achievementPool.size());
  // Comparing addresses shows that the manager shares the pool's achievements instead of copying
  // them.
  EXPECT_EQ(MissionManager::achievements[0].get(), data.achievementPool[0].get());
  EXPECT_EQ(AchievementOf(MissionType::Login)->Progress(), 1);
}

TEST_F(MissionTest, ANewDayResetsTheDrawnMissionsBeforeCountingTheLogin) {
  // A pool of four is drawn whole, so Login and Kill are sure to be among today's missions.
  InstallMissions(missiontest::FourDaily(R"([
    {"type": "Login", "baseAmount": 1, "baseReward": 100}, {"type": "Kill", "baseAmount": 5, "baseReward": 100},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}])"));
  // Yesterday's state.
  store().SetString("MissionDay", "9:1:2024");
  store().SetString("DailyMission_Login_Progress", "1");
  store().SetInt("DailyMission_Login_Took", 1);
  store().SetString("DailyMission_Kill_Progress", "4");
  store().SetString("Achievement_Login_Progress", "6");
  MissionManager::Load();
  // Yesterday's 1 is cleared and today's login adds 1. Without the reset this would read 2, and
  // with the login counted before the reset it would read 0.
  EXPECT_EQ(TodayOf(MissionType::Login)->Progress(), 1);
  EXPECT_FALSE(TodayOf(MissionType::Login)->IsTook());
  EXPECT_TRUE(TodayOf(MissionType::Login)->CanReward());
  EXPECT_EQ(TodayOf(MissionType::Kill)->Progress(), 0);
  // Achievements run across days, so the stored 6 is kept and the login makes it 7.
  EXPECT_EQ(AchievementOf(MissionType::Login)->Progress(), 7);
}

TEST_F(MissionTest, TheSameDayKeepsMissionsProgressAndFlagsUntilTheNextDay) {
  MissionManager::Load();
  const std::vector<MissionType> drawn = TodayTypes();
  const std::string ids = store().GetString("SaveDailyMissionIDs");
  MissionManager::AddMissionProgress(MissionType::Kill, 3);
  MissionManager::AddMissionProgress(MissionType::DealDamage, 40);
  MissionManager::todayMissions[0]->SetIsTook(true);
  UserData::SetCurrentPlayingLevel(20);  // the level of the draw stays

  clock->Advance(5 * 3600);  // 14:00
  log::Capture cap;
  // The restart drops the lists in memory, so the drawn types, progress and taken flag checked
  // next must have come back from the store.
  Relaunch();
  EXPECT_TRUE(cap.Contains("Reload daily mission"));
  EXPECT_EQ(TodayTypes(), drawn);
  EXPECT_EQ(store().GetString("SaveDailyMissionIDs"), ids);
  EXPECT_TRUE(MissionManager::todayMissions[0]->IsTook());
  // The missions were drawn at level 1 and keep it although the player is now at 20; otherwise
  // their targets would shift during the day.
  EXPECT_EQ(MissionManager::todayMissions[1]->currentPlayingLevel, 1);
  // The draw takes four of the five entries, so Kill may be the one left out.
  if (auto kill = TodayOf(MissionType::Kill)) {
    EXPECT_EQ(kill->Progress(), 3);
  }
  if (auto damage = TodayOf(MissionType::DealDamage)) {
    EXPECT_EQ(damage->Progress(), 40);
  }
  // Loading again on the same day must not count a second login.
  EXPECT_EQ(AchievementOf(MissionType::Login)->Progress(), 1);

  // The device clock set back a day counts as the same day.
  clock->SetLocal(DateTime::Civil(2024, 1, 9, 12, 0, 0));
  Relaunch();
  EXPECT_EQ(TodayTypes(), drawn);
  EXPECT_EQ(AchievementOf(MissionType::Login)->Progress(), 1);

  // The next calendar day draws again at the new level and counts the second login.
  clock->SetLocal(DateTime::Civil(2024, 1, 11, 0, 0, 5));
  Relaunch();
  EXPECT_EQ(store().GetString("MissionDay"), "11:1:2024");
  EXPECT_EQ(MissionManager::todayMissions[0]->currentPlayingLevel, 20);
  EXPECT_EQ(AchievementOf(MissionType::Login)->Progress(), 2);
  // The new draw clears the taken flag, whichever mission now fills the slot.
  EXPECT_FALSE(MissionManager::todayMissions[0]->IsTook());
}

TEST_F(MissionTest, DamagedDailyRecordsAreRepaired) {
  struct Case { const char* day; const char* ids; bool redrawn; };
  const Case cases[] = {
      {"not a date", "0-1-2-3-", true},   // reads as 1:1:1970: a new day
      {"31:2:2024", "0-1-2-3-", true},    // no such date
      {"10:1:2024", "4-9-2-3-", true},    // an index outside the pool of five
      {"10:1:2024", "1-x-2-3-", true},
      {"10:1:2024", "1-1-2-3-", true},    // one entry twice
      {"10:1:2024", "4-0-2-", true},      // three of four
      {"10:1:2024", "4-0--2-3", false},   // empty pieces are only separators
      {"1:1:2100", "0-1-2-3-", true},     // left by a wrong date: today would never come
      {"13:1:2024", "0-1-2-3-", true},    // three days ahead
      {"12:1:2024", "0-1-2-3-", false},   // two days ahead: a clock a little off
  };
  for (const Case& c : cases) {
    store().SetString("MissionDay", c.day);
    store().SetString("SaveDailyMissionIDs", c.ids);
    // These are the fixture's daily types other than Login. With 2 stored for them, a drawn
    // mission tells by its progress whether the records were kept (2) or redrawn (0).
    for (const char* t : {"Kill", "DealDamage", "Headshot", "PickupWeapon"}) {
      store().SetString(std::string("DailyMission_") + t + "_Progress", "2");
    }
    log::Capture cap;
    Relaunch();
    ASSERT_EQ(MissionManager::todayMissions.size(), 4u) << c.day << " " << c.ids;
    EXPECT_EQ(StoredIds(store()).size(), 4u) << c.ids;
    for (const auto& m : MissionManager::todayMissions) {
      // Login is left out because loading on a new day adds progress to it by itself.
      if (m->type != MissionType::Login) {
        EXPECT_EQ(m->Progress(), c.redrawn ? 0 : 2) << c.day << " " << c.ids;
      }
    }
    // The log must explain a redraw, by the indices or by the day, and stay silent on both when
    // the records are kept.
    EXPECT_EQ(cap.Contains("does not name") || cap.Contains("\"MissionDay\""), c.redrawn) << c.day << " " << c.ids;
  }

  // No stored indices at all on the same day: 0-1-2-3, kept from then on.
  store().SetString("MissionDay", "10:1:2024");
  store().SetString("SaveDailyMissionIDs", "");
  Relaunch();
  EXPECT_EQ(store().GetString("SaveDailyMissionIDs"), "0-1-2-3-");
  EXPECT_EQ(TodayTypes(), (std::vector<MissionType>{MissionType::Login, MissionType::Kill, MissionType::DealDamage,
                                                    MissionType::Headshot}));
}

TEST_F(MissionTest, ProgressReachesEveryMissionOfTheTypeAndNothingElse) {
  InstallMissions(missiontest::FourDaily(R"([
    {"type": "Kill", "baseAmount": 5, "baseReward": 100}, {"type": "DealDamage", "baseAmount": 500, "baseReward": 100},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "CompleteLevel", "baseAmount": 1, "baseReward": 40}])"));
  MissionManager::Load();
  // Load does not fill the in-game set, which belongs to a match, so it is started separately.
  MissionManager::RandomInGameMission();
  int changes = 0;
  EventSubscription<> sub(MissionManager::onChange, [&] { ++changes; });

  MissionManager::AddMissionProgress(MissionType::Kill, 2);
  MissionManager::AddMissionProgress(MissionType::Kill, 1);
  MissionManager::SetMissionProgress(MissionType::CompleteLevel, 7);
  // One notification per call, not per mission: a single Kill call here touches an achievement, a
  // daily mission and two in-game missions.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(AchievementOf(MissionType::Kill)->Progress(), 3);
  EXPECT_EQ(TodayOf(MissionType::Kill)->Progress(), 3);
  // SetMissionProgress writes the value itself, so 7 is stored as it is, where the Kill calls
  // added 2 and 1 to reach 3.
  EXPECT_EQ(TodayOf(MissionType::CompleteLevel)->Progress(), 7);
  EXPECT_EQ(TodayOf(MissionType::DealDamage)->Progress(), 0);
  EXPECT_EQ(AchievementOf(MissionType::DealDamage)->Progress(), 0);
  // In-game missions count each for themselves (the set holds two Kill missions).
  const auto& inGame = MissionManager::inGameMissions;
  EXPECT_EQ(inGame[0]->Progress(), 3);
  EXPECT_EQ(inGame[3]->Progress(), 3);
  EXPECT_EQ(inGame[2]->Progress(), 7);
  EXPECT_TRUE(inGame[2]->CanReward());  // CompleteLevel at level 1
  EXPECT_EQ(inGame[1]->Progress(), 0);
}

TEST_F(MissionTest, TwoDailyEntriesOfOneTypeShareOneProgressCountedOnce) {
  InstallMissions(missiontest::FourDaily(R"([
    {"type": "Kill", "baseAmount": 2, "baseReward": 100}, {"type": "Kill", "baseAmount": 4, "baseReward": 300},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}])"));
  MissionManager::Load();
  std::vector<std::shared_ptr<DailyMission>> kills;
  for (const auto& m : MissionManager::todayMissions) {
    // The slot order of the two Kill rows is not assumed; the checks below hold either way round.
    if (m->type == MissionType::Kill) kills.push_back(m);
  }
  ASSERT_EQ(kills.size(), 2u);
  int secondChanged = 0;
  // The listener sits on the second row, since a screen showing that row must hear of the change
  // even though the shared progress is counted just once.
  EventSubscription<> sub(kills[1]->OnChange, [&] { ++secondChanged; });
  MissionManager::AddMissionProgress(MissionType::Kill, 1);
  EXPECT_EQ(kills[0]->Progress(), 1);  // one kill, not one per row
  EXPECT_EQ(kills[1]->Progress(), 1);
  EXPECT_GE(secondChanged, 1);
}

TEST_F(MissionTest, EachMatchStartsTheFirstFourInGameMissionsAfresh) {
  UserData::SetCurrentPlayingLevel(3);
  MissionManager::RandomInGameMission();
  ASSERT_EQ(MissionManager::inGameMissions.size(), 4u);
  // The set follows the pool's order and may hold a type twice. The fifth entry, EarnCoin, is left
  // out.
  const MissionType expected[] = {MissionType::Kill, MissionType::DealDamage, MissionType::CompleteLevel, MissionType::Kill};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(MissionManager::inGameMissions[i]->type, expected[i]);
    EXPECT_EQ(MissionManager::inGameMissions[i]->currentPlayingLevel, 3);
  }
  MissionManager::AddMissionProgress(MissionType::Kill, 5);
  MissionManager::RandomInGameMission();
  // The 5 kills belonged to the previous match's set, and the new set starts at 0.
  EXPECT_EQ(MissionManager::inGameMissions[0]->Progress(), 0);
}

TEST_F(MissionTest, SmallPoolsDrawWhatTheyHold) {
  log::Capture cap;
  auto j = missiontest::FixtureMissions();
  j["dailyMissionPool"] = nlohmann::json::parse(R"([{"type": "Kill", "baseAmount": 5, "baseReward": 1},
                                                    {"type": "Headshot", "baseAmount": 3, "baseReward": 1}])");
  j["inGameMissionPool"] = nlohmann::json::array();
  // The size warning is logged while the pools are read, so the capture has to be open before this
  // call.
  InstallMissions(j);
  EXPECT_TRUE(cap.Contains("the daily pool has 2 usable entries"));
  MissionManager::Load();
  EXPECT_EQ(MissionManager::todayMissions.size(), 2u);
  EXPECT_EQ(store().GetString("SaveDailyMissionIDs").size(), 4u);  // "a-b-"
  Relaunch();
  // Two stored indices are complete for a pool of two, so the restart still finds both missions.
  EXPECT_EQ(MissionManager::todayMissions.size(), 2u);
  MissionManager::RandomInGameMission();
  EXPECT_TRUE(MissionManager::inGameMissions.empty());
  MissionManager::AddMissionProgress(MissionType::Kill, 1);  // nothing to fail on
}

TEST_F(MissionTest, MenuMarksFollowWhatCanBeCollected) {
  InstallMissions(missiontest::FourDaily(R"([
    {"type": "Kill", "baseAmount": 5, "baseReward": 100}, {"type": "DealDamage", "baseAmount": 500, "baseReward": 100},
    {"type": "Headshot", "baseAmount": 3, "baseReward": 50}, {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}])"));
  MissionManager::Load();
  EXPECT_FALSE(MissionManager::IsNotyDailyMission());
  EXPECT_FALSE(MissionManager::IsNotyAchievement());
  // Ten kills meet both the daily goal and the achievement's first step, so both marks appear from
  // one call.
  MissionManager::AddMissionProgress(MissionType::Kill, 10);
  EXPECT_TRUE(MissionManager::IsNotyDailyMission());
  EXPECT_TRUE(MissionManager::IsNotyAchievement());
  TodayOf(MissionType::Kill)->TakeReward();
  EXPECT_FALSE(MissionManager::IsNotyDailyMission());
  // Taking the reward moves the achievement to its next target while the 10 kills stay, so the
  // mark goes out until 24 are reached.
  AchievementOf(MissionType::Kill)->TakeReward();
  EXPECT_FALSE(MissionManager::IsNotyAchievement());  // 10 of 24
}

TEST_F(MissionTest, ReportListsEachKindWithProgressAndTarget) {
  MissionManager::Load();
  MissionManager::RandomInGameMission();
  MissionManager::AddMissionProgress(MissionType::Kill, 100);
  auto inGame = MissionManager::InGameMissionsJson();
  ASSERT_EQ(inGame.size(), 4u);
  EXPECT_EQ(inGame[0]["type"], "Kill");
  EXPECT_EQ(inGame[0]["progress"], 100);
  // The base amount of 100 is scaled to 104 for this mission, so 100 kills leave it open, while
  // the other Kill mission, with a base of 1, is done.
  EXPECT_EQ(inGame[0]["target"], 104);
  EXPECT_EQ(inGame[0]["done"], false);
  EXPECT_EQ(inGame[3]["done"], true);
  auto end = MissionManager::ReportJson();
  ASSERT_EQ(end["daily_missions"].size(), 4u);
  EXPECT_TRUE(end["daily_missions"][0].contains("taken"));
  ASSERT_EQ(end["achievements"].size(), 4u);
  EXPECT_EQ(end["achievements"][1]["type"], "Kill");
  EXPECT_EQ(end["achievements"][1]["progress"], 100);
  // Reaching a target does not raise the step; that waits until the reward is taken, and nothing
  // has been taken here.
  EXPECT_EQ(end["achievements"][1]["step"], 0);
  ASSERT_EQ(end["weapon_achievements"].size(), 3u);
  EXPECT_EQ(end["weapon_achievements"][0]["type"], "Level");
  // The weapon's level is reported as progress 1 even though the weapon is not owned, so readers
  // need the ownership field as well.
  EXPECT_EQ(end["weapon_achievements"][0]["progress"], 1);
  EXPECT_EQ(end["weapon_achievements"][0]["weapon_owned"], false);
}

}  // namespace
