/*
 * Keeps the player's fighting numbers in static fields and combines them on request, while enemy
 * numbers are computed from the level alone. Load borrows the registry's talents and character
 * parameters, copies their current values into the fields and subscribes to their changes. After
 * that a level change rewrites the field it feeds, and a change of outfit rewrites the four outfit
 * bonuses. GetPlayerParameter only reads these fields and adds what depends on the moment, so it
 * must follow a Load to give meaningful answers.
 */
#include "progression/PlayerParameterManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "progression/BaseCharacterParameter.h"
#include "progression/BaseTalent.h"
#include "progression/GameCalculator.h"
#include "progression/GameManager.h"
#include "progression/OutfitData.h"
#include "progression/QuickModeStat.h"
#include "progression/UserData.h"

namespace rb {

namespace {

using PPM = PlayerParameterManager;
using Type = PlayerParameterManager::CharacterParameterType;

// Marked noreturn so that the two getters can end with this call and need no return value after
// their switch.
[[noreturn]] void BadType(Type type) {
  throw std::out_of_range("type: " + std::to_string(static_cast<int>(type)) + " is not a character parameter type (0..17)");
}

// Limits at both ends despite its name: with hi at 0.8, 0.9 becomes 0.8 and -0.1 becomes 0.
float ClampUpper(float x, float hi) { return x < 0 ? 0 : std::min(x, hi); }

}  // namespace

// Without a registry nothing is reset and loaded_ keeps its value, so if nothing was loaded
// before, the next LoadOnce tries again.
void PlayerParameterManager::Load() {
  if (GameManager* gm = GameManager::gInstance()) {
    Load(*gm);
  } else {
    log::Error("Player parameters cannot load: there is no game-data registry");
  }
}

// The lists hold plain pointers to objects the registry owns. Those objects must stay alive until
// Reset or another Load drops the lists.
void PlayerParameterManager::Load(GameManager& registry) {
  Reset();
  // Must come before the Init calls, whose listeners take a weak pointer to this flag; without a
  // live flag they would ignore every change.
  live_ = std::make_shared<bool>(true);
  for (auto& t : registry.talents) talents.push_back(t.get());
  for (auto& p : registry.upgradeCharacters) parameters.push_back(p.get());
  if (parameters.size() != BaseCharacterParameter::kTypeCount) {
    log::Warn("The registry holds {} character parameters, not {}; the missing ones stay at 0", parameters.size(),
              BaseCharacterParameter::kTypeCount);
  }
  // Talents go before the outfit because ApplyOutfit scales the bonuses by outfitPropertyIncrease,
  // which a talent sets.
  InitTalents();
  InitPlayerParameter();
  InitOutfit();
  // Set last, so a load cut short by an exception from ApplyTalent or ApplyParameter does not
  // count as done.
  loaded_ = true;
}

void PlayerParameterManager::LoadOnce() {
  if (!loaded_) Load();
}

void PlayerParameterManager::Reset() {
  // Talent and parameter listeners are silenced here rather than removed. They hold only weak
  // pointers, so afterwards they find the flag false or gone and return before touching their
  // object.
  if (live_) *live_ = false;
  live_.reset();
  if (outfitSubscription_) UserData::onEquipOutfit.Remove(outfitSubscription_);
  outfitSubscription_ = 0;
  talents.clear();
  parameters.clear();
  loaded_ = false;
  // These values repeat the initialisers in the header, where attackSpeed and armor start at 1 and
  // the rest at 0. A new field has to be added here too, or it would carry its old value into the
  // next load.
  baseHealth = baseDamage = criticalChance = criticalDamage = evade = moveSpeed = 0;
  attackSpeed = armor = 1;
  punchDamage = headshotDamageIncrease = airDamage = damageWith1PercentHealthMissing = damageIncreaseFrom1Meter = 0;
  criticalChanceEachOneBulletShoot = criticalDamageIncreaseWhen1Ammo = dodgeWhenPunch = 0;
  dodgeInreaseWhenHPLessThan50Percent = lifeSteal = lifeStealIncreaseEach1PercentHPMiss = healWhenGotKill = 0;
  outfitPropertyIncrease = damageTakentEach1PercentHpMiss = 0;
  revival = 0;
  increaseGoldAndExp = increaseExpWhenLose = increaseExpWhenTakeDamage = increaseExpWhenDealDamage = 0;
  increaseGoldWhenWin = increaseGoldEach1Kill = increaseGoldEach1PercentHPLeft = 0;
  outfitHealthMultiply = outfitMoveSpeed = outfitEvade = outfitArmor = 0;
}

void PlayerParameterManager::InitTalents() {
  for (BaseTalent* t : talents) {
    // The listener needs its own copy of the weak pointer. If it read the static live_ when
    // called, listeners from an earlier load would wake up again after a reload.
    std::weak_ptr<bool> live = live_;
    t->onLevelChange.Add([t, live] {
      if (auto l = live.lock(); l && *l) ApplyTalent(*t);
    });
    ApplyTalent(*t);
  }
}

void PlayerParameterManager::InitPlayerParameter() {
  for (BaseCharacterParameter* p : parameters) {
    std::weak_ptr<bool> live = live_;
    p->onLevelChange.Add([p, live] {
      if (auto l = live.lock(); l && *l) ApplyParameter(*p);
    });
    ApplyParameter(*p);
  }
}

void PlayerParameterManager::InitOutfit() {
  // Calling this twice must not leave two subscriptions. An id of 0 means there is none.
  if (outfitSubscription_) UserData::onEquipOutfit.Remove(outfitSubscription_);
  outfitSubscription_ = UserData::onEquipOutfit.Add([] { ApplyEquippingOutfit(); });
  ApplyEquippingOutfit();
}

// The value is assigned, not added, so applying the same parameter again is harmless. The switch
// has no default, and a type outside the enum falls through to the throw without changing a field.
void PlayerParameterManager::ApplyParameter(const BaseCharacterParameter& parameter) {
  const float v = parameter.GetValue(parameter.PrefLevel());
  using K = BaseCharacterParameter::CharacterParameterType;
  switch (parameter.parameterType) {
    case K::Damage: baseDamage = v; return;
    case K::RateOfFire: attackSpeed = v; return;
    case K::CriticalChance: criticalChance = v; return;
    case K::CriticalDamage: criticalDamage = v; return;
    case K::Health: baseHealth = v; return;
    case K::Armor: armor = v; return;
    case K::Evade: evade = v; return;
    case K::MoveSpeed: moveSpeed = v; return;
  }
  throw std::out_of_range("parameterType: " + std::to_string(static_cast<int>(parameter.parameterType)) +
                          " is not a character parameter type");
}

void PlayerParameterManager::ApplyTalent(const BaseTalent& talent) {
  const float v = talent.CurrentValue();
  switch (talent.talentType) {
    case TalentType::DamagePunchDamage: punchDamage = v; return;
    case TalentType::DamageHeadshotDamage: headshotDamageIncrease = v; return;
    case TalentType::DamageAirDamage: airDamage = v; return;
    case TalentType::DamageMissingHealDamage: damageWith1PercentHealthMissing = v; return;
    case TalentType::DamageDistanceDamage: damageIncreaseFrom1Meter = v; return;
    case TalentType::DamageFireIncreaseCriticalChance: criticalChanceEachOneBulletShoot = v; return;
    case TalentType::DamageAmmoIncreaseCriticalDamage: criticalDamageIncreaseWhen1Ammo = v; return;
    case TalentType::DefenseIncreaseOutfit:
      // During Load the call below is skipped, as loaded_ is still false, and InitOutfit applies
      // the outfit once all talents are in.
      outfitPropertyIncrease = v;
      // The outfit bonuses are stored already boosted: learning or resetting the booster
      // must rescale them now, not at the next change of outfit.
      if (loaded_) ApplyEquippingOutfit();
      return;
    case TalentType::DefenseDodgeWhenPunch: dodgeWhenPunch = v; return;
    case TalentType::DefenseDodgeWhenHpLess50Percent: dodgeInreaseWhenHPLessThan50Percent = v; return;
    case TalentType::DefenseDecreaseDamageTakeWhenLossHeal: damageTakentEach1PercentHpMiss = v; return;
    case TalentType::DefenseHealWhenGotKill: healWhenGotKill = v; return;
    case TalentType::DefenseLifeSteal: lifeSteal = v; return;
    case TalentType::DefenseLifeStealWhenLessHeal: lifeStealIncreaseEach1PercentHPMiss = v; return;
    // The cast drops any fraction, so 1.9 counts as 1 revival.
    case TalentType::DefenseRevival: revival = static_cast<int>(v); return;
    case TalentType::UtilityIncreaseGoldAndExp: increaseGoldAndExp = v; return;
    case TalentType::UtilityIncreaseExpWhenLose: increaseExpWhenLose = v; return;
    case TalentType::UtilityIncreaseExpWhenTakeMuchDamage: increaseExpWhenTakeDamage = v; return;
    case TalentType::UtilityIncreaseExpWhenDealMuchDamage: increaseExpWhenDealDamage = v; return;
    case TalentType::UtilityIncreaseGoldWhenWin: increaseGoldWhenWin = v; return;
    case TalentType::UtilityIncreaseGoldEachKillGot: increaseGoldEach1Kill = v; return;
    case TalentType::UtilityIncreaseGoldEachHealWhenEndGame: increaseGoldEach1PercentHPLeft = v; return;
  }
  throw std::out_of_range("talentType: " + std::to_string(static_cast<int>(talent.talentType)) + " is not a talent type");
}

void PlayerParameterManager::ApplyEquippingOutfit() {
  const GameManager* gm = GameManager::gInstance();
  if (!gm) return;
  // An outfit equipped but never bought (a damaged profile) gives none of its bonuses.
  if (const OutfitData* o = gm->GetOutfitData(WornOutfitID())) {
    ApplyOutfit(*o);
  } else {
    // WornOutfitID returns another id only after finding it in the registry, so a failed lookup
    // here can only concern outfit 0.
    log::Warn("Outfit 0 is not in the registry; the outfit bonuses stay as they were");
  }
}

// Each bonus is computed from the outfit's own numbers, so repeated calls do not compound the
// booster. With healIncrease 0.2 and a booster of 0.5 the stored bonus is 0.3, and maxHealth
// becomes 1.3 times baseHealth.
void PlayerParameterManager::ApplyOutfit(const OutfitData& outfit) {
  const float m = 1.0f + outfitPropertyIncrease;
  outfitHealthMultiply = outfit.healIncrease * m;
  outfitMoveSpeed = outfit.speedIncreasePercent * m;
  outfitEvade = outfit.evade * m;
  outfitArmor = outfit.armor * m;
}

float PlayerParameterManager::GetPlayerParameter(CharacterParameterType type, const ParameterContext* info,
                                                 const QuickModeStat* stat) {
  const bool unarmed = !info || !info->hasWeapon;
  // In whole percentage points, to match talents that count per 1 percent: 70 percent health left
  // gives 30, not 0.3.
  const float missing = info ? static_cast<float>(100 - info->healthPercent) : 0.0f;
  switch (type) {
    case Type::maxHealth: return (1.0f + outfitHealthMultiply) * baseHealth;
    case Type::damage: {
      // The bonuses add up in one factor and do not multiply each other. With baseDamage 10, a
      // punch bonus of 0.2, an air bonus of 0.1 and 30 points missing at 0.01 each, the factor is
      // 1.6 and the damage 16.
      float d = 1.0f;
      if (unarmed) d += punchDamage;
      if (info) {
        if (info->sinceGrounded > 0.1f) d += airDamage;
        d += missing * damageWith1PercentHealthMissing;
      }
      return baseDamage * d;
    }
    case Type::punchDamage: return punchDamage;
    case Type::headshotDamageIncrease: return headshotDamageIncrease;
    case Type::distanceDamage: return damageIncreaseFrom1Meter;
    case Type::attackSpeed: return attackSpeed;
    case Type::criticalChance: return criticalChance;
    case Type::criticalChanceIncreaseEachShot: return criticalChanceEachOneBulletShoot;
    case Type::criticalDamage: {
      // Also guards the lines below, which read info without a null check.
      if (unarmed) return criticalDamage;
      const int A = info->weaponMaxAmmo, a = info->weaponAmmo;
      // The last round gets the full bonus; the formula below would give only 9/10 of it for a
      // capacity of 10.
      if (a == 1) return criticalDamage + criticalDamageIncreaseWhen1Ammo;
      // A weapon that reports no ammunition capacity gets no ammunition bonus (and no 0/0).
      if (A <= 0) return criticalDamage;
      // The bonus grows with the share of ammunition spent: 4 left of 10 gives 6/10 of it, a full
      // weapon none and an empty one all.
      return criticalDamage + criticalDamageIncreaseWhen1Ammo * static_cast<float>(A - a) / static_cast<float>(A);
    }
    case Type::damageReduce: {
      // Armour from the upgrade and the outfit is summed before the conversion; the talent then
      // scales the result. At 0.005 per point, 40 missing points multiply it by 1.2.
      float r = GameCalculator::CalculateDamageReduce(armor + outfitArmor);
      if (info) r *= 1.0f + damageTakentEach1PercentHpMiss * missing;
      return r;
    }
    case Type::dodgeChance: {
      // Evasion points are converted together, while the talent bonuses are already chances and
      // are added afterwards. Exactly 50 percent health does not earn the low-health bonus.
      float c = GameCalculator::CalculateDodgeChance(evade + outfitEvade);
      if (unarmed) c += dodgeWhenPunch;
      if (info && info->healthPercent < 50) c += dodgeInreaseWhenHPLessThan50Percent;
      return c;
    }
    case Type::moveSpeed: return moveSpeed + outfitMoveSpeed;
    case Type::lifeSteal: {
      float l = lifeSteal;
      // Missing health multiplies life steal rather than adding to it, so a player with none gains
      // nothing here.
      if (info) l *= 1.0f + lifeStealIncreaseEach1PercentHPMiss * missing;
      return l;
    }
    case Type::healGotKill: return healWhenGotKill;
    case Type::outfitIncrease: return outfitPropertyIncrease;
    case Type::revival: return static_cast<float>(revival);
    case Type::goldIncrease: {
      // The win bonus needs a stat; kills and remaining health need info. For example 0.1 in
      // general, 0.2 for a win, 3 kills at 0.02 and 50 percent health at 0.001 add up to 0.41.
      float g = increaseGoldAndExp;
      if (stat && stat->result == QuickModeResult::Win) g += increaseGoldWhenWin;
      if (info) {
        g += increaseGoldEach1Kill * static_cast<float>(info->kills);
        g += increaseGoldEach1PercentHPLeft * static_cast<float>(info->healthPercent);
      }
      return g;
    }
    case Type::expIncrease: {
      float e = increaseGoldAndExp;
      if (stat && stat->result == QuickModeResult::Lose) e += increaseExpWhenLose;
      if (info) {
        // The talent value is earned per 500 damage, and parts count: 1500 dealt at 0.05 adds
        // 0.15, and 250 adds 0.025.
        e += info->damageDealt / 500.0f * increaseExpWhenDealDamage;
        e += info->damageTaken / 500.0f * increaseExpWhenTakeDamage;
      }
      return e;
    }
  }
  BadType(type);
}

// Most numbers grow in a straight line with the level: at level 10 an enemy has 200 health and
// deals 8 damage.
float PlayerParameterManager::GetEnemyParameter(CharacterParameterType type, int level) {
  const float L = static_cast<float>(level);
  switch (type) {
    case Type::maxHealth: return 15.0f * L + 50.0f;
    case Type::damage: return 0.3f * L + 5.0f;
    case Type::punchDamage: return 0.03f * L;
    case Type::headshotDamageIncrease: return 0.01f * L;
    case Type::distanceDamage: return 0.00016f * L;
    case Type::attackSpeed: return 0.015f * L + 1.0f;
    // Reaches its cap of 0.8 at level 200.
    case Type::criticalChance: return ClampUpper(0.004f * L, 0.8f);
    case Type::criticalChanceIncreaseEachShot: return 0.0015f * L;
    case Type::criticalDamage: return 0.02f * L + 1.5f;
    // Shares the dodge formula, which reaches 0.8 at level 160.
    case Type::damageReduce:
    case Type::dodgeChance: return ClampUpper(0.005f * L, 0.8f);
    case Type::moveSpeed: return ClampUpper(1.0f + 0.005f * L, 1.0f);
    case Type::lifeSteal: return ClampUpper(0.0025f * L, 1.0f);
    case Type::healGotKill: return ClampUpper(0.0025f * L, 0.5f);
    // Enemies get no outfit booster, revival or rewards, so these are 0 at every level.
    case Type::outfitIncrease:
    case Type::revival:
    case Type::goldIncrease:
    case Type::expIncrease: return 0;
  }
  BadType(type);
}

}  // namespace rb
