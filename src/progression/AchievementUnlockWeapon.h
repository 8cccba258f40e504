// An achievement whose reward is a weapon: it counts lifetime events of one kind and, the
// moment its target is reached, unlocks its weapon for free (once).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"
#include "fight/StatTypes.h"

namespace rb {

class WeaponProperty;

// The member's name, as it appears in stored keys ("Kill"); empty outside the enumeration.
std::string_view AchievementTypeName(AchievementType type);
// "Reach level {0}", "Get total {0} kills", ...; throws std::out_of_range outside the enumeration.
std::string_view AchievementTypeDescription(AchievementType type);

class AchievementUnlockWeapon {
 public:
  int id = 0;
  AchievementType type = AchievementType::Level;
  int amount = 0;
  WeaponProperty* weaponToUnlock = nullptr;
  int weaponToUnlockID = -1;  // as authored; the registry resolves it to weaponToUnlock

  Event<> onProgressChange;
  Event<AchievementUnlockWeapon&> onReward;

  // {"id", "type" (member name), "amount", "weaponToUnlock" (a weapon id)}; nothing (and a
  // log line) when the type is unknown.
  static std::optional<AchievementUnlockWeapon> FromJson(const nlohmann::json& j, const std::string& source);

  // "AchievementWeapon_" + id + "_" + type name.
  std::string PrefKey() const;
  // Stored; 1 for Level (every player has reached level 1), else 0, while no key exists.
  int Progress() const;
  // Stores, raises onProgressChange, then grants the weapon if the target is reached.
  void SetProgress(int value);
  bool IsTook() const;
  void SetIsTook(bool value);
  int defaultProgressValue() const { return type == AchievementType::Level ? 1 : 0; }

  // The type's description with {0} = Progress + "/" + amount.
  std::string GetDescription() const;
  void CheckCanReward();
  void TakeReward();
  // When the registry has loaded: links the weapon back to this achievement, then grants it
  // if the target was reached meanwhile.
  void OnEnable();
};

}  // namespace rb
