#include "stickman/DamageRules.h"

namespace rb::DamageRules {

HitOutcome Resolve(const DamageInformation& hit, const std::optional<HitAttacker>& attacker, const HitVictim& victim,
                   float dodgeRoll) {
  HitOutcome out;
  if (dodgeRoll < victim.dodgeChance) {
    out.dodged = true;
    return out;
  }
  // Each factor in its own step, in this order: the numbers a player sees must not move by
  // a rounding when the steps are rearranged.
  float x = hit.damage;
  if (attacker) x *= attacker->distanceDamage * attacker->distance + 1.0f;
  if (hit.isHeadshot && attacker) {
    out.headshot = true;
    x *= attacker->headshotDamageIncrease + victim.headshotMultiplier;
  }
  x *= 1.0f - victim.damageReduce;
  out.damage = x;
  if (attacker) out.lifeStolen = attacker->lifeSteal * x;
  return out;
}

}  // namespace rb::DamageRules
