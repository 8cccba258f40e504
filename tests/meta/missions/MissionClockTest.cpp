// The day rollover reads the game's clock, not the device's, once the clock runs.
#include "meta/time/TimeFixture.h"

#include "meta/missions/MissionData.h"
#include "meta/missions/MissionFixture.h"
#include "meta/missions/MissionManager.h"

using namespace rb;

namespace {

struct MissionClock : timetest::TimeFixture {
  void SetUp() override {
    TimeFixture::SetUp();
    SingletonScriptableObject<MissionData>::Set(MissionData::FromJson(missiontest::FixtureMissions()));
    MissionManager::Reset();
  }
  void TearDown() override {
    MissionManager::Reset();
    SingletonScriptableObject<MissionData>::Unload();
    TimeFixture::TearDown();
  }
};

TEST_F(MissionClock, MovingTheDeviceClockWhileTheGameRunsDrawsNothing) {
  Boot(DateTime::Civil(2024, 3, 7, 23, 0, 0));
  MissionManager::Load();
  EXPECT_EQ(store().GetString("MissionDay"), "7:3:2024");
  const std::string ids = store().GetString("SaveDailyMissionIDs");

  clock->SetLocal(DateTime::Civil(2024, 3, 9, 10, 0, 0));  // the player moves the device clock
  MissionManager::Load();
  EXPECT_EQ(store().GetString("MissionDay"), "7:3:2024");

  clock->Advance(3600 + 60);  // an hour of play carries the game's clock past midnight
  MissionManager::Load();
  EXPECT_EQ(store().GetString("MissionDay"), "8:3:2024");
}

}  // namespace
