// The shipped mission pools, and what loading does with bad entries.
#include "meta/missions/MissionFixture.h"

#include <set>

#include "core/Log.h"
#include "core/Resources.h"

using namespace rb;
using rb::missiontest::MissionTest;

namespace {

// Checks the mission pools at both ends: the shipped data must load without a log line, cover the
// mission types and give usable goals at low and high levels, while a deliberately bad set must
// lose just its bad entries. Both go through MissionData::FromJson with the log captured, so a
// rejected entry shows up as a missing row and as text.
TEST_F(MissionTest, ShippedPoolsLoadCleanlyAndCoverEveryType) {
  auto j = resources::LoadJson("MissionData");
  ASSERT_TRUE(j);
  log::Capture cap;
  auto data = MissionData::FromJson(*j);
  EXPECT_EQ(cap.Text(), "");

  std::set<MissionType> daily, achievements;
  for (const DailyMission& m : data->dailyMissionPool) daily.insert(m.type);
  for (const auto& a : data->achievementPool) achievements.insert(a->type);
  EXPECT_GE(data->dailyMissionPool.size(), 8u);
  EXPECT_EQ(daily.size(), static_cast<size_t>(kMissionTypeCount));
  // Entries of one type would share one progress and one taken flag.
  EXPECT_EQ(daily.size(), data->dailyMissionPool.size());
  EXPECT_EQ(achievements.size(), static_cast<size_t>(kMissionTypeCount));
  ASSERT_GE(data->inGameMissionPool.size(), 4u);

  // At the first and the hundredth level every goal asks for something and pays something.
  for (int level : {1, 100}) {
    for (const DailyMission& e : data->dailyMissionPool) {
      DailyMission m(e, level);
      EXPECT_GE(m.GetAmount(), 1) << MissionTypeName(m.type) << " at " << level;
      EXPECT_GE(m.GetReward(), 1) << MissionTypeName(m.type) << " at " << level;
    }
    // The first four in-game entries make up a match's set, so these are the ones checked; the
    // size check above keeps the index in range.
    for (size_t i = 0; i < 4; ++i) {
      IngameMission m(data->inGameMissionPool[i], level);
      EXPECT_GE(m.GetAmount(), 1) << MissionTypeName(m.type) << " at " << level;
      EXPECT_GE(m.GetReward(), 1) << MissionTypeName(m.type) << " at " << level;
    }
  }
}

TEST_F(MissionTest, BadEntriesAreSkippedWithALogLine) {
  log::Capture cap;
  auto data = MissionData::FromJson(nlohmann::json::parse(R"({
    "achievementPool": [
      {"type": "Kill", "baseAmount": 10, "baseReward": 100},
      {"type": "Kill", "baseAmount": 20, "baseReward": 100},
      {"type": "Dance", "baseAmount": 1, "baseReward": 1}
    ],
    "dailyMissionPool": [
      {"type": "Kill", "baseAmount": 0, "baseReward": 100},
      {"type": "Headshot", "baseAmount": 3, "baseReward": -5},
      {"type": "Headshot", "baseAmount": 3, "baseReward": 5},
      7
    ]
  })"));
  // The first Kill stays, its repeat is dropped and Dance is no known type, which leaves one
  // achievement.
  ASSERT_EQ(data->achievementPool.size(), 1u);
  EXPECT_EQ(data->achievementPool[0]->baseAmount, 10);
  // The Headshot paying -5 is rejected before it can count as a duplicate, so the valid Headshot
  // after it still gets in. The zero target and the bare 7 go too, leaving one of four.
  ASSERT_EQ(data->dailyMissionPool.size(), 1u);
  EXPECT_EQ(data->dailyMissionPool[0].baseReward, 5);
  EXPECT_TRUE(data->inGameMissionPool.empty());
  for (const char* line : {"second Kill achievement", "Dance", "target 0", "pays -5 coins", "neither an object",
                           "no \"inGameMissionPool\"", "the in-game pool has 0 usable entries"}) {
    EXPECT_TRUE(cap.Contains(line)) << line;
  }
  // A list at the top level yields empty pools rather than a failure.
  EXPECT_TRUE(MissionData::FromJson(nlohmann::json::array())->dailyMissionPool.empty());
}

}  // namespace
