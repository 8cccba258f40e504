// Every fighting number of one stickman: the player's come from its upgrades, talents and
// outfit, an enemy's from the level being played.
#pragma once

#include <map>

#include "engine/scene/Component.h"
#include "progression/PlayerParameterManager.h"

namespace rb {

class CharacterInformation;
class CharacterFighting;

class CharacterParameter : public Component {
 public:
  using CharacterParameterType = PlayerParameterManager::CharacterParameterType;

  // The player's stickman (its numbers come from the profile); the match sets it, every
  // other stickman fights with the enemy table's.
  bool isPlayer = false;
  CharacterInformation* info = nullptr;
  CharacterFighting* fighting = nullptr;
  int notCritShootCount = 0;
  // Values that replace the computed ones, per type (fighters on show, tests).
  std::map<CharacterParameterType, float> fixedValues;
  // The level a stickman that is not the player fights at, by the enemy table (its numbers
  // and the computer's aim); 0: the level being played. A versus sets it for every fighter.
  int level = 0;

  // P(type): the player's value (upgrades, talents, outfit and this moment) or the enemy
  // table's at the level being played.
  float GetPlayerParameter(CharacterParameterType type) const;
  // This stickman's moment as the parameter formulas see it.
  ParameterContext Context() const;
  float GetMaxHealth() const { return GetPlayerParameter(CharacterParameterType::maxHealth); }
  float GetDamage() const { return GetPlayerParameter(CharacterParameterType::damage); }
  int GetPunchDamage() const;
  float GetCriticalChance() const;
  bool CanCrit() const;
  float GetCriticalDamage() const { return GetPlayerParameter(CharacterParameterType::criticalDamage); }
  float GetHeadshotDamageIncrease() const { return GetPlayerParameter(CharacterParameterType::headshotDamageIncrease); }
  float GetDistanceDamage() const { return GetPlayerParameter(CharacterParameterType::distanceDamage); }
  float GetAttackSpeedMultiply() const { return GetPlayerParameter(CharacterParameterType::attackSpeed); }
  float GetDamageReduce() const;
  float GetDodgeChance() const;
  float GetMoveSpeed() const { return GetPlayerParameter(CharacterParameterType::moveSpeed); }
  float GetLifeSteal() const { return GetPlayerParameter(CharacterParameterType::lifeSteal); }
  float GetHealGotKill() const { return GetPlayerParameter(CharacterParameterType::healGotKill); }
  bool CanFreeRevival() const;
  float GetExpMultiply() const { return GetPlayerParameter(CharacterParameterType::expIncrease); }
  float GetGoldMultiply() const { return GetPlayerParameter(CharacterParameterType::goldIncrease); }

 protected:
  void OnCreate() override;
};

}  // namespace rb
