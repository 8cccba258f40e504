// Kinds of match statistics and of weapon-unlocking achievements; gameplay reports them.
#pragma once

#include <cstdint>

namespace rb {

// Rows of a match's statistics, in the order the end screen shows them.
enum class IngameStatType : int32_t { CompleteLevel = 0, Kill = 1, Damage = 2, Headshot = 3 };

// What a weapon-unlocking achievement counts (AchievementUnlockWeapon::AchievementType).
enum class AchievementType : int32_t {
  Level = 0,
  Headshot,
  Kill,
  Damage,
  Critical,
  Die,
  PlayMatch,
  Lose,
  PunchKill,
  CompleteLevel,
  CompleteDailyMission,
};
constexpr int kAchievementTypeCount = 11;

}  // namespace rb
