/*
 * Routes parameter queries to the player's or the enemy's source and turns the returned values
 * into damage, chances and yes/no decisions. The rule functions take values already queried and
 * read no stored state.
 */
#include "progression/CharacterParameterRules.h"

#include <cmath>

#include "core/Math.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "progression/QuickModeStat.h"
#include "progression/UserData.h"

namespace rb::CharacterParameterRules {

float Query(bool isPlayer, CharacterParameterType type, const ParameterContext* info) {
  // The playing level is read only for enemies; the 0 passed for the player is ignored by the
  // other overload.
  return Query(isPlayer, type, info, isPlayer ? 0 : UserData::CurrentPlayingLevel());
}

float Query(bool isPlayer, CharacterParameterType type, const ParameterContext* info, int enemyLevel) {
  if (isPlayer) return PlayerParameterManager::GetPlayerParameter(type, info, &QuickModeManager::stat);
  return PlayerParameterManager::GetEnemyParameter(type, enemyLevel);
}

// A parameter of 0 gives 20 damage, 0.5 gives 30.
int PunchDamage(float punchDamageParameter) { return FloatToInt((punchDamageParameter + 1.0f) * 20.0f); }

float CriticalChance(float criticalChance, float increaseEachShot, int notCritShootCount) {
  // A base of 0.05 with 0.1 per shot reaches 0.35 after three shots without a critical.
  return mathf::Clamp(criticalChance + increaseEachShot * static_cast<float>(notCritShootCount), 0.0f, 1.0f);
}

bool CanCrit(float criticalChance, Random& random) { return random.Value() < criticalChance; }

float DamageReduce(float damageReduceParameter) { return mathf::Clamp(damageReduceParameter, 0.0f, 0.9f); }

float DodgeChance(float dodgeChanceParameter) { return mathf::Clamp(dodgeChanceParameter, 0.0f, 0.9f); }

// Compares with a tolerance because the parameter is a float.
bool CanFreeRevival(float revivalParameter) { return std::fabs(revivalParameter - 1.0f) < 0.01f; }

}  // namespace rb::CharacterParameterRules
