// The rules a stickman's CharacterParameter component applies on top of the parameter
// manager's answers: which source answers (the player's stats or the enemy table for the
// level), and the caps the fight relies on.
#pragma once

#include "progression/PlayerParameterManager.h"

namespace rb {

class Random;

namespace CharacterParameterRules {

// P(t): the player's parameter (with the stickman's moment and the last match result) or
// the enemy's at the quick-mode level being played.
float Query(bool isPlayer, CharacterParameterType type, const ParameterContext* info);
// Same, with the enemy level given (no profile read).
float Query(bool isPlayer, CharacterParameterType type, const ParameterContext* info, int enemyLevel);

// trunc((P(punchDamage) + 1) * 20)
int PunchDamage(float punchDamageParameter);
// P(criticalChance) + P(criticalChanceIncreaseEachShot) * shots since the last critical, in [0, 1].
float CriticalChance(float criticalChance, float increaseEachShot, int notCritShootCount);
// A uniform draw in [0, 1] below the chance.
bool CanCrit(float criticalChance, Random& random);
// Both capped at 0.9: nothing makes a stickman untouchable.
float DamageReduce(float damageReduceParameter);
float DodgeChance(float dodgeChanceParameter);
// P(revival) is 1.
bool CanFreeRevival(float revivalParameter);

}  // namespace CharacterParameterRules

}  // namespace rb
