// The meta game's mission bookkeeping: today's daily missions (drawn once per calendar
// day), the endless achievements and the match's in-game missions, and the progress that
// gameplay reports into all three.
//
// Stored keys: "MissionDay" (the day of the last daily draw, "d:m:yyyy"),
// "SaveDailyMissionIDs" (today's pool indices, each followed by "-"),
// "SaveLevelDailyMission" (the playing level of today's draw), and each mission kind's own
// progress, taken flag and step keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Event.h"
#include "meta/missions/Achievement.h"
#include "meta/missions/DailyMission.h"
#include "meta/missions/IngameMission.h"

namespace rb {

class MissionManager {
 public:
  static constexpr const char* kMissionDayKey = "MissionDay";
  static constexpr const char* kDailyIdsKey = "SaveDailyMissionIDs";
  static constexpr const char* kDailyLevelKey = "SaveLevelDailyMission";

  // Empty until Load, then MissionData's achievement pool (the same objects).
  static inline std::vector<std::shared_ptr<Achievement>> achievements;
  // Today's missions in slot order; empty until Load.
  static inline std::vector<std::shared_ptr<DailyMission>> todayMissions;
  // This match's missions; empty until the first match.
  static inline std::vector<std::shared_ptr<IngameMission>> inGameMissions;
  // Raised after every AddMissionProgress and SetMissionProgress.
  static inline Event<> onChange;

  // When the game scene's controller is created: takes the achievements and rolls the day
  // over (or reloads today's missions).
  static void Load();
  // A new calendar day draws four missions and counts a login; the same day (or a clock
  // set back) rebuilds today's missions from the stored pool indices and level.
  static void CheckDailyMission();
  // Four distinct pool entries at the player's playing level, with their stored progress
  // and taken flags reset. Leaves "MissionDay" alone, so the next day still draws again.
  static void RandomDailyMission();
  // The first four in-game pool entries at the playing level, progress 0.
  static void RandomInGameMission();

  // Adds `amount` to every achievement, daily mission and in-game mission of the type.
  // Daily missions of one type share a stored progress, which is counted once per report;
  // the others of the type are only told it changed.
  static void AddMissionProgress(MissionType type, int64_t amount);
  static void SetMissionProgress(MissionType type, int64_t value);

  // Marks for the menu: a daily mission waits to be collected / an achievement can be claimed.
  static bool IsNotyDailyMission();
  static bool IsNotyAchievement();

  // Back to the state before Load (tests; a profile switched under a running game).
  static void Reset();

  // For the match simulation's report. Each mission: type, progress, target, reward, and
  // "done" (in-game: the target is reached), "taken" (daily: the reward was collected) or
  // "step" (achievements: claims so far).
  static nlohmann::ordered_json InGameMissionsJson();
  static nlohmann::ordered_json DailyMissionsJson();
  static nlohmann::ordered_json AchievementsJson();
  // The weapon-unlocking achievements of the registry: id, type, progress, amount, took,
  // the weapon and whether the player owns it.
  static nlohmann::ordered_json WeaponAchievementsJson();
  // {"daily_missions", "achievements", "weapon_achievements"} for the end of a run.
  static nlohmann::ordered_json ReportJson();

 private:
  static void BuildToday(const std::vector<int>& ids, int level);
};

}  // namespace rb
