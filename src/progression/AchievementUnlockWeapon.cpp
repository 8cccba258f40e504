/*
 * Tracks progress towards a weapon reward in the persistent store and hands the weapon out once.
 * SetProgress and OnEnable both lead to CheckCanReward, which calls TakeReward when the stored
 * progress has reached the amount. Progress and the took flag are not cached in the object but
 * read from the store under keys built by PrefKey, so id and type must be set before either is
 * used. One type table supplies both the name inside those keys and the description text.
 */
#include "progression/AchievementUnlockWeapon.h"

#include <array>
#include <stdexcept>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "progression/StoredNumbers.h"
#include "progression/WeaponProperty.h"

namespace rb {

namespace {

struct TypeInfo {
  std::string_view name;
  std::string_view description;
};
// Indexed by the numeric value of AchievementType, so the rows must keep the enumeration's order.
// The names also go into stored keys: after a rename, progress saved under the old name is no
// longer found.
constexpr std::array<TypeInfo, kAchievementTypeCount> kTypes{{
    {"Level", "Reach level {0}"},
    {"Headshot", "Perform {0} headshots"},
    {"Kill", "Get total {0} kills"},
    {"Damage", "Deal {0} total damages"},
    {"Critical", "Shoot {0} critical shoot"},
    {"Die", "Die total {0} times"},
    {"PlayMatch", "Play total {0} matches"},
    {"Lose", "Lose {0} times"},
    {"PunchKill", "Get {0} punch kills"},
    {"CompleteLevel", "Complete level {0}"},
    {"CompleteDailyMission", "Complete {0} daily mission"},
}};

bool InRange(AchievementType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < kAchievementTypeCount; }

std::array<content::EnumName, kAchievementTypeCount> TypeNames() {
  std::array<content::EnumName, kAchievementTypeCount> n{};
  for (int i = 0; i < kAchievementTypeCount; ++i) n[i] = {kTypes[i].name, i};
  return n;
}

}  // namespace

std::string_view AchievementTypeName(AchievementType type) {
  return InRange(type) ? kTypes[static_cast<int>(type)].name : std::string_view{};
}

std::string_view AchievementTypeDescription(AchievementType type) {
  if (!InRange(type)) throw std::out_of_range("type: not an achievement type");
  return kTypes[static_cast<int>(type)].description;
}

std::optional<AchievementUnlockWeapon> AchievementUnlockWeapon::FromJson(const nlohmann::json& j, const std::string& source) {
  AchievementUnlockWeapon a;
  content::Read(j, "id", a.id, source);
  const auto names = TypeNames();
  auto t = content::ReadEnum(j.value("type", nlohmann::json()), names, "achievement type", source);
  if (!t) return std::nullopt;
  a.type = static_cast<AchievementType>(*t);
  content::Read(j, "amount", a.amount, source);
  content::Read(j, "weaponToUnlock", a.weaponToUnlockID, source);
  return a;
}

std::string AchievementUnlockWeapon::PrefKey() const {
  return "AchievementWeapon_" + std::to_string(id) + "_" + std::string(AchievementTypeName(type));
}

int AchievementUnlockWeapon::Progress() const {
  stored::Range r = stored::kWeaponAchievementProgress;
  // r is a copy, so the default that depends on the type does not leak into the shared range.
  r.def = defaultProgressValue();
  return stored::ReadInt(r, PrefKey() + "_Progress");
}

void AchievementUnlockWeapon::SetProgress(int value) {
  PersistentStore::Current().SetInt(PrefKey() + "_Progress", value);
  onProgressChange.Invoke();
  CheckCanReward();
}

bool AchievementUnlockWeapon::IsTook() const { return PersistentStore::Current().GetInt(PrefKey() + "_IsTook", 0) == 1; }

void AchievementUnlockWeapon::SetIsTook(bool value) { PersistentStore::Current().SetInt(PrefKey() + "_IsTook", value ? 1 : 0); }

std::string AchievementUnlockWeapon::GetDescription() const {
  std::string text(AchievementTypeDescription(type));
  const std::string progress = std::to_string(Progress()) + "/" + std::to_string(amount);
  // With progress 37 and amount 100, "Get total {0} kills" becomes "Get total 37/100 kills".
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, progress);
  return text;
}

void AchievementUnlockWeapon::CheckCanReward() {
  if (Progress() >= amount) TakeReward();
}

void AchievementUnlockWeapon::TakeReward() {
  if (IsTook()) return;
  // The flag is stored before the event is raised, so a handler that sets progress again finds the
  // reward taken and cannot trigger it a second time.
  SetIsTook(true);
  onReward.Invoke(*this);
  if (weaponToUnlock) weaponToUnlock->PrefUnlockWeapon();
}

void AchievementUnlockWeapon::OnEnable() {
  // The weapon keeps a raw pointer to this object, so the achievement must stay at its address for
  // as long as the weapon may use the link.
  if (weaponToUnlock) weaponToUnlock->linkAchievement = this;
  CheckCanReward();
}

}  // namespace rb
