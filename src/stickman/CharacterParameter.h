// Every fighting number of one stickman: the player's come from its upgrades, talents and
// outfit, an enemy's from the level being played.
#pragma once

#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;
class CharacterFighting;

class CharacterParameter : public Component {
 public:
  // What can be asked (the parameter manager's list, in its order).
  enum class CharacterParameterType : int {
    maxHealth = 0, damage, punchDamage, headshotDamageIncrease, distanceDamage, attackSpeed, criticalChance,
    criticalChanceIncreaseEachShot, cirticalDamage, damageReduce, dodgeChance, moveSpeed, lifeSteal, healGotKill,
    outfitIncrease, revival, goldIncrease, expIncrease
  };

  bool isPlayer = true;
  CharacterInformation* info = nullptr;
  CharacterFighting* fighting = nullptr;
  int notCritShootCount = 0;

  float GetPlayerParameter(CharacterParameterType type) const;
  float GetMaxHealth() const { return GetPlayerParameter(CharacterParameterType::maxHealth); }
  float GetDamage() const { return GetPlayerParameter(CharacterParameterType::damage); }
  int GetPunchDamage() const;
  float GetCriticalChance() const;
  bool CanCrit() const;
  float GetCriticalDamage() const { return GetPlayerParameter(CharacterParameterType::cirticalDamage); }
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
