// Where gameplay reports what happened: match statistics, weapon achievements, missions.
// Each call forwards to its owner (the game-data registry, the mission manager); a failure
// there is caught and logged so that the hit or the death that reported it still happens.
#pragma once

#include <cstdint>
#include <functional>

#include "fight/MissionType.h"
#include "fight/StatTypes.h"

namespace rb {
class WeaponBase;
}

namespace rb::reports {

void AddIngameStatValue(IngameStatType type, int value);
void SetIngameStatValue(IngameStatType type, int value);
void AddAchievementWeaponProgress(AchievementType type, int amount);
void SetAchievementWeaponProgress(AchievementType type, int amount);
void AddMissionProgress(MissionType type, int64_t amount);
void SetMissionProgress(MissionType type, int64_t value);

// Weapon experience for the weapon the player's stickman used (its WeaponProperty).
void WeaponDealtDamage(WeaponBase* weapon, float damage);
void WeaponGotKill(WeaponBase* weapon);

// Listeners for tests and the match report (called after the owners). A listener may
// remove itself, or another, while it is being called; one added during a report hears
// the next one.
struct Listener {
  std::function<void(IngameStatType, int, bool set)> ingameStat;
  std::function<void(AchievementType, int, bool set)> achievement;
  std::function<void(MissionType, int64_t, bool set)> mission;
};
int AddListener(Listener l);
void RemoveListener(int id);

}  // namespace rb::reports
