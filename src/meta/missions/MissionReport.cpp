// The missions' part of the match simulation's report.
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"

namespace rb {

namespace {

using nlohmann::ordered_json;

// The keys shared by the three mission kinds. ordered_json writes keys in insertion order, so the
// kind's own key, which the callers add afterwards, comes last in each object.
ordered_json Row(const Mission& m) {
  ordered_json j;
  j["type"] = MissionTypeName(m.type);
  j["progress"] = m.Progress();
  j["target"] = m.GetAmount();
  j["reward"] = m.GetReward();
  return j;
}

}  // namespace

ordered_json MissionManager::InGameMissionsJson() {
  ordered_json list = ordered_json::array();
  for (const auto& m : inGameMissions) {
    // Null slots are left out, so an index in the report can differ from the slot in the vector.
    if (!m) continue;
    ordered_json j = Row(*m);
    j["done"] = m->CanReward();
    list.push_back(std::move(j));
  }
  return list;
}

ordered_json MissionManager::DailyMissionsJson() {
  ordered_json list = ordered_json::array();
  for (const auto& m : todayMissions) {
    if (!m) continue;
    ordered_json j = Row(*m);
    j["taken"] = m->IsTook();
    list.push_back(std::move(j));
  }
  return list;
}

ordered_json MissionManager::AchievementsJson() {
  ordered_json list = ordered_json::array();
  for (const auto& a : achievements) {
    if (!a) continue;
    ordered_json j = Row(*a);
    j["step"] = a->CurrentStep();
    list.push_back(std::move(j));
  }
  return list;
}

ordered_json MissionManager::WeaponAchievementsJson() {
  ordered_json list = ordered_json::array();
  const GameManager* gm = GameManager::gInstance();
  // Without a game manager the result is an empty array, not null, so a reader can loop over it
  // either way.
  if (!gm) return list;
  for (const AchievementUnlockWeapon& a : gm->achievementWeapons) {
    ordered_json j;
    j["id"] = a.id;
    j["type"] = std::string(AchievementTypeName(a.type));
    j["progress"] = a.Progress();
    j["amount"] = a.amount;
    j["took"] = a.IsTook();
    // Both branches write the same two keys, so a row without a weapon keeps its shape: "weapon"
    // is null and "weapon_owned" is false.
    if (a.weaponToUnlock) {
      j["weapon"] = a.weaponToUnlock->id;
      j["weapon_owned"] = a.weaponToUnlock->PrefHasWeapon();
    } else {
      j["weapon"] = nullptr;
      j["weapon_owned"] = false;
    }
    list.push_back(std::move(j));
  }
  return list;
}

// In-game missions are not part of this object; a caller that wants them asks InGameMissionsJson
// separately.
ordered_json MissionManager::ReportJson() {
  ordered_json j;
  j["daily_missions"] = DailyMissionsJson();
  j["achievements"] = AchievementsJson();
  j["weapon_achievements"] = WeaponAchievementsJson();
  return j;
}

}  // namespace rb
