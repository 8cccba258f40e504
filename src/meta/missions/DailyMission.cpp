/*
 * Scales a daily mission by the level it was drawn at and pays it out, keeping the taken flag in
 * the persistent store under a key made from the mission type.
 */
#include "meta/missions/DailyMission.h"

#include "engine/store/PersistentStore.h"
#include "meta/missions/MissionNumbers.h"
#include "progression/GameCalculator.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"

namespace rb {

namespace {
// Level 0 leaves the base unchanged; at level 10 the factor is about 1.219, so a base of 50
// becomes about 60.9 before the conversion to a whole number.
float LevelScale(int level) { return PowF(1.02f, static_cast<float>(level)); }
}  // namespace

int64_t DailyMission::GetAmount() const {
  if (IsCountedPerDay(type)) return baseAmount;
  return missionnumbers::TruncateToInt64(LevelScale(currentPlayingLevel) * static_cast<float>(baseAmount));
}

int64_t DailyMission::GetReward() const {
  return missionnumbers::TruncateToInt64(LevelScale(currentPlayingLevel) * static_cast<float>(baseReward));
}

std::string DailyMission::PrepKey() const { return std::string("DailyMission_") + MissionTypeName(type); }

bool DailyMission::IsTook() const { return PersistentStore::Current().GetInt(PrepKey() + "_Took", 0) == 1; }

void DailyMission::SetIsTook(bool value) { PersistentStore::Current().SetInt(PrepKey() + "_Took", value ? 1 : 0); }

void DailyMission::TakeReward() {
  if (IsTook()) return;
  UserData::AddCoin(GetReward());
  // The flag is stored before OnChange is raised, because rows listening to it read IsTook to
  // decide whether to hide.
  SetIsTook(true);
  OnChange.Invoke();
  if (GameManager* gm = GameManager::gInstance()) gm->AddAchievementWeaponProgress(AchievementType::CompleteDailyMission, 1);
}

}  // namespace rb
