// A fresh profile on a fake clock, the small progression registry, and small mission pools
// (or the test's own), with the mission manager emptied before and after every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceClock.h"
#include "meta/missions/MissionData.h"
#include "meta/missions/MissionManager.h"
#include "meta/missions/FakeShell.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/UserData.h"

namespace rb::missiontest {

// Five daily entries (so a draw leaves one out), five in-game entries (the first four make
// the set) and four achievements.
inline nlohmann::json FixtureMissions() {
  return nlohmann::json::parse(R"({
    "achievementPool": [
      {"type": "Login", "baseAmount": 3, "baseReward": 300},
      {"type": "Kill", "baseAmount": 10, "baseReward": 100},
      {"type": "CompleteDaily", "baseAmount": 5, "baseReward": 400},
      {"type": "DealDamage", "baseAmount": 1000, "baseReward": 300}
    ],
    "dailyMissionPool": [
      {"type": "Login", "baseAmount": 1, "baseReward": 100},
      {"type": "Kill", "baseAmount": 100, "baseReward": 100},
      {"type": "DealDamage", "baseAmount": 500, "baseReward": 200},
      {"type": "Headshot", "baseAmount": 3, "baseReward": 50},
      {"type": "PickupWeapon", "baseAmount": 2, "baseReward": 40}
    ],
    "inGameMissionPool": [
      {"type": "Kill", "baseAmount": 100, "baseReward": 100},
      {"type": "DealDamage", "baseAmount": 250, "baseReward": 60},
      {"type": "CompleteLevel", "baseAmount": 1, "baseReward": 100},
      {"type": "Kill", "baseAmount": 1, "baseReward": 50},
      {"type": "EarnCoin", "baseAmount": 1, "baseReward": 1}
    ]
  })");
}

// A daily pool of exactly four entries, so every draw takes all of them.
inline nlohmann::json FourDaily(const char* entries) {
  nlohmann::json j = FixtureMissions();
  j["dailyMissionPool"] = nlohmann::json::parse(entries);
  return j;
}

class MissionTest : public test::ProgressionTest {
 protected:
  // 10 January 2024, 09:00 local time at UTC+07:00.
  void SetUp() override {
    test::ProgressionTest::SetUp();
    clock.emplace(DateTime::Civil(2024, 1, 10, 2, 0, 0), 420);
    MissionManager::Reset();
    InstallMissions(FixtureMissions());
  }
  void TearDown() override {
    MissionManager::Reset();
    SingletonScriptableObject<MissionData>::Unload();
    clock.reset();
    test::ProgressionTest::TearDown();
  }

  MissionData& InstallMissions(const nlohmann::json& j) {
    SingletonScriptableObject<MissionData>::Set(MissionData::FromJson(j));
    return *MissionData::gInstance();
  }
  // A restart of the game on the same profile and day: the manager starts empty and loads.
  void Relaunch() {
    MissionManager::Reset();
    MissionManager::Load();
  }
  void NextDay(int days = 1) { clock->Advance(days * 86400.0); }

  std::vector<MissionType> TodayTypes() const {
    std::vector<MissionType> t;
    for (const auto& m : MissionManager::todayMissions) t.push_back(m->type);
    return t;
  }
  std::shared_ptr<Achievement> AchievementOf(MissionType t) const {
    for (const auto& a : MissionManager::achievements) {
      if (a->type == t) return a;
    }
    return nullptr;
  }
  std::shared_ptr<DailyMission> TodayOf(MissionType t) const {
    for (const auto& m : MissionManager::todayMissions) {
      if (m->type == t) return m;
    }
    return nullptr;
  }

  std::optional<device::FakeClock> clock;
};

}  // namespace rb::missiontest
