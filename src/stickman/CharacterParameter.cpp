#include "stickman/CharacterParameter.h"

#include <cmath>

#include "core/Random.h"
#include "match/ProgressionCalls.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "stickman/ParameterSource.h"

namespace rb {

void CharacterParameter::OnCreate() {
  info = GetComponent<CharacterInformation>();
  fighting = GetComponent<CharacterFighting>();
}

float CharacterParameter::GetPlayerParameter(CharacterParameterType type) const {
  if (!isPlayer) return parameters::Enemy(static_cast<int>(type), progress::CurrentPlayingLevel());
  parameters::Context ctx;
  const parameters::Context* pc = nullptr;
  if (info) {
    ctx.healthPercent = info->GetHealthPercent();
    ctx.sinceGrounded = info->sinceGrounded;
    ctx.kills = info->kills;
    ctx.damageDealt = info->damage;
    ctx.damageTaken = info->damageTaken;
    if (fighting && fighting->hasWeapon()) {
      ctx.hasWeapon = true;
      ctx.weaponAmmo = fighting->GetWeaponCurrentAmmo();
      ctx.weaponMaxAmmo = parameters::HeldWeaponMaxAmmo(*fighting);
    }
    pc = &ctx;
  }
  return parameters::Player(static_cast<int>(type), pc);
}

int CharacterParameter::GetPunchDamage() const {
  return static_cast<int>((GetPlayerParameter(CharacterParameterType::punchDamage) + 1) * 20);
}

float CharacterParameter::GetCriticalChance() const {
  float c = GetPlayerParameter(CharacterParameterType::criticalChance) +
            GetPlayerParameter(CharacterParameterType::criticalChanceIncreaseEachShot) * static_cast<float>(notCritShootCount);
  return mathf::Clamp01(c);
}

bool CharacterParameter::CanCrit() const { return Random::Global().Value() < GetCriticalChance(); }

float CharacterParameter::GetDamageReduce() const {
  return mathf::Clamp(GetPlayerParameter(CharacterParameterType::damageReduce), 0.0f, 0.9f);
}

float CharacterParameter::GetDodgeChance() const {
  return mathf::Clamp(GetPlayerParameter(CharacterParameterType::dodgeChance), 0.0f, 0.9f);
}

bool CharacterParameter::CanFreeRevival() const {
  return std::fabs(GetPlayerParameter(CharacterParameterType::revival) - 1.0f) < 0.01f;
}

}  // namespace rb
