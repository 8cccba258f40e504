// The eight character parameters the player upgrades with coins (damage, rate of fire,
// critical chance and damage, health, armour, evasion, speed). Levels live in the
// PersistentStore and end at stored::kMaxParameterLevel (where the price would leave the
// int range); every parameter costs the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/Event.h"

namespace rb {

class BaseCharacterParameter {
 public:
  enum class CharacterParameterType : int32_t {
    Damage = 0,
    RateOfFire = 1,
    CriticalChance = 2,
    CriticalDamage = 3,
    Health = 4,
    Armor = 5,
    Evade = 6,
    MoveSpeed = 7,
  };
  static constexpr int kTypeCount = 8;
  // The member's name ("RateOfFire"); throws std::out_of_range outside the enumeration.
  static std::string_view TypeName(CharacterParameterType type);

  int upgradeID = 0;  // icon "character-parameter" + id
  CharacterParameterType parameterType = CharacterParameterType::Damage;
  Event<> onLevelChange;

  // {"upgradeID", "parameterType": member name}; nothing (and a log line) for an unknown type.
  static std::optional<BaseCharacterParameter> FromJson(const nlohmann::json& j, const std::string& source);

  // The parameter's value at a level. Throws std::out_of_range for a type outside the eight.
  float GetValue(int level) const;
  // Coins to go from `level` to `level` + 1.
  static int GetUpgradeRequire(int level);
  // "CharacterParameter_" + member name.
  std::string PrefKey() const;
  int PrefLevel() const;
  void SetPrefLevel(int level);
  // One level up (false at the last level); paying for it is the upgrade screen's business.
  bool Upgrade();

  std::string_view GetName() const;
  std::string GetDescription(int level) const;
  std::string GetStringConvertedValue(int level) const;
  std::string GetStringBaseValue(int level) const;
};
using CharacterParameterKind = BaseCharacterParameter::CharacterParameterType;

}  // namespace rb
