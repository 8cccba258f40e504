// Templates of blasts and bomb crates. Crates are authored in content/weapons/explosives.json:
//   {"crate": crate, "crateFused": crate}
//   crate: {"sprite", "size": [w, h], "mass", "damageMaxHealthPercent", "explodeAfter",
//           "lightSprite", "lightPosition": [x, y], "explosion": explosion (WeaponDefinition.h)}
#pragma once

#include <string>

#include "engine/scene/World.h"
#include "weapons/WeaponDefinition.h"

namespace rb {
class Explosion;
}

namespace rb::weapons {

// A blast object: its numbers, what it reaches, and its look and sound.
Template ExplosionTemplate(const ExplosionDef& def, const std::string& where);
// The look and sound of a blast, and the numbers and look set on an existing Explosion (a
// grenade's carried one).
Template ExplosionEffectTemplate(const ExplosionDef& def, const std::string& where);
void ApplyExplosion(Explosion& e, const ExplosionDef& def, const Template& effect);

struct CrateDef {
  std::string sprite = "crate_tnt";
  Vec2 size{0.7f, 0.7f};
  float mass = 1.5f;
  float damageMaxHealthPercent = 0.4f;
  bool fused = false;
  float explodeAfter = 3;
  std::string lightSprite = "crate_fuse_light";
  Vec2 lightPosition{0, 0.42f};
  ExplosionDef explosion;
};
CrateDef CrateFromJson(const nlohmann::json& j, bool fused, const std::string& where);
Template CrateTemplate(const CrateDef& def);
// The authored crate (fused or not), read once.
Template CrateTemplate(bool fused);

}  // namespace rb::weapons
