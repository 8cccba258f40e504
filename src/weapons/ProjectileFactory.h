// The template of a weapon kind's projectile, built once from its definition: the body,
// the projectile kind with its numbers, its look, its hit effect and, for explosive kinds,
// its blast.
#pragma once

#include <string>

#include "engine/scene/World.h"
#include "weapons/WeaponDefinition.h"

namespace rb::weapons {

Template ProjectileTemplate(const ProjectileDef& def, const std::string& where);

}  // namespace rb::weapons
