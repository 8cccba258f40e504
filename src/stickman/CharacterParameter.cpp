/*
 * Answers what one stickman's fighting numbers are at this moment. GetPlayerParameter is the
 * common way in: it takes a fixed value if there is one, else asks CharacterParameterRules with
 * the state gathered by Context. The other getters here pass that result through a rule of their
 * own.
 */
#include "stickman/CharacterParameter.h"

#include "core/Random.h"
#include "engine/scene/GameObject.h"
#include "progression/CharacterParameterRules.h"
#include "progression/WeaponProperty.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "weapons/WeaponBase.h"

namespace rb {

void CharacterParameter::OnCreate() {
  info = GetComponent<CharacterInformation>();
  fighting = GetComponent<CharacterFighting>();
}

// Reads stored fields only and never asks for a parameter; GetPlayerParameter calls it, so doing
// that would recurse without end.
ParameterContext CharacterParameter::Context() const {
  ParameterContext ctx;
  if (!info) return ctx;
  ctx.healthPercent = info->GetHealthPercent();
  ctx.sinceGrounded = info->sinceGrounded;
  ctx.kills = info->kills;
  ctx.damageDealt = info->damage;
  ctx.damageTaken = info->damageTaken;
  if (fighting && fighting->hasWeapon()) {
    WeaponBase* w = fighting->equippingWeapon.Get();
    ctx.hasWeapon = true;
    ctx.weaponAmmo = w->currentAmmo;
    ctx.weaponMaxAmmo = w->maxAmmo;
  }
  return ctx;
}

float CharacterParameter::GetPlayerParameter(CharacterParameterType type) const {
  // A fixed value skips the player's profile, the level and the context, but getters such as
  // GetDodgeChance still apply their rule to it.
  if (auto it = fixedValues.find(type); it != fixedValues.end()) return it->second;
  // A stickman may fight before any scene loaded the player's parameters (tools, tests).
  if (isPlayer) PlayerParameterManager::LoadOnce();
  ParameterContext ctx = Context();
  // A level of its own counts only for a stickman that is not the player: with level 5 an enemy is
  // asked for at 5, while with 0, or for the player, no level is passed.
  if (level > 0 && !isPlayer) return CharacterParameterRules::Query(false, type, info ? &ctx : nullptr, level);
  return CharacterParameterRules::Query(isPlayer, type, info ? &ctx : nullptr);
}

int CharacterParameter::GetPunchDamage() const {
  return CharacterParameterRules::PunchDamage(GetPlayerParameter(CharacterParameterType::punchDamage));
}

float CharacterParameter::GetCriticalChance() const {
  return CharacterParameterRules::CriticalChance(GetPlayerParameter(CharacterParameterType::criticalChance),
                                                 GetPlayerParameter(CharacterParameterType::criticalChanceIncreaseEachShot),
                                                 notCritShootCount);
}

bool CharacterParameter::CanCrit() const {
  // Draws on the shared random generator, so asking twice about the same shot can give two
  // answers.
  return CharacterParameterRules::CanCrit(GetCriticalChance(), Random::Global());
}

float CharacterParameter::GetDamageReduce() const {
  return CharacterParameterRules::DamageReduce(GetPlayerParameter(CharacterParameterType::damageReduce));
}

float CharacterParameter::GetDodgeChance() const {
  return CharacterParameterRules::DodgeChance(GetPlayerParameter(CharacterParameterType::dodgeChance));
}

bool CharacterParameter::CanFreeRevival() const {
  return CharacterParameterRules::CanFreeRevival(GetPlayerParameter(CharacterParameterType::revival));
}

}  // namespace rb
