// The arithmetic of one hit on a stickman, on numbers alone: the dodge, the distance bonus,
// the headshot factor, the victim's damage reduction and the attacker's life steal, in the
// order CharacterHealth::TakeDamage applies them. TakeDamage reads the numbers off the two
// fighters, asks this what the hit comes to, and does everything that follows (sounds,
// floating numbers, statistics, missions, death).
#pragma once

#include <optional>

#include "fight/DamageTypes.h"

namespace rb {

// What the arithmetic reads of the fighter who dealt the hit. Traps, blasts without a cause
// and the borders have none.
struct HitAttacker {
  // Bonus per unit of distance between the two fighters' main bodies, and that distance;
  // both 0 when a body or the attacker's numbers are missing (no bonus).
  float distanceDamage = 0;
  float distance = 0;
  float headshotDamageIncrease = 0;  // added to the victim's headshot factor
  float lifeSteal = 0;               // the share of the damage dealt that the attacker heals
};

// What it reads of the fighter who was hit.
struct HitVictim {
  float dodgeChance = 0;   // the hit misses when the dodge roll falls below it
  float damageReduce = 0;  // the share of the damage taken away
  float headshotMultiplier = 1.5f;  // a headshot's factor, before the attacker's increase
};

struct HitOutcome {
  bool dodged = false;     // the hit missed: nothing else applies
  float damage = 0;        // what the victim loses (0 when dodged)
  bool headshot = false;   // a headshot that counts: it had an attacker
  float lifeStolen = 0;    // what the attacker heals (0 without an attacker)
};

namespace DamageRules {

// `dodgeRoll` is a uniform draw in [0, 1]. The critical flag adds no factor here: the
// source multiplied its own damage already.
HitOutcome Resolve(const DamageInformation& hit, const std::optional<HitAttacker>& attacker, const HitVictim& victim,
                   float dodgeRoll);

}  // namespace DamageRules

}  // namespace rb
