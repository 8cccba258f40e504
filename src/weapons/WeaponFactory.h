// Creates weapons of the catalogue by id. The weapon's object: a box body with the grip at
// its origin and the barrel along its local +x, its vector art, a muzzle (forward = firing
// direction) with the flash and the bang, and per kind a spinning barrel, a laser pointer,
// a second muzzle or the laser cannon's beam. Each kind is built once from its file and
// kept; a weapon costs only its own objects.
#pragma once

#include <memory>
#include <string>

#include "core/Math.h"
#include "engine/scene/World.h"
#include "weapons/WeaponDefinition.h"
#include "weapons/WeaponEffects.h"

namespace rb {
class CharacterInformation;
class Transform;
class WeaponBase;
class WeaponProperty;
}  // namespace rb

namespace rb::weapons {

// One weapon kind, ready to build.
struct WeaponKind {
  WeaponDef def;
  Template projectile;
  EffectLayers flash, laserOrigin, laserImpact;
};
std::shared_ptr<const WeaponKind> BuildKind(const WeaponDef& def);

// A weapon of that kind; `property` is its progression data (it may be null in tools).
WeaponBase* BuildWeapon(World& world, const WeaponKind& kind, WeaponProperty* property, const Vec3& position,
                        const Quat& rotation, Transform* parent, const std::string& name);

// A new weapon object of the registry's kind `weaponId`, or null (with a log line) for an
// unknown kind.
WeaponBase* CreateWeapon(World& world, int weaponId, const Vec3& position, const Quat& rotation, Transform* parent);

// A weapon of the registry's kind `weaponId` at the given level, in the holder's hands or
// (no holder) free at `position` and spinning, as the drops fall.
WeaponBase* SpawnWeapon(World& world, int weaponId, CharacterInformation* holder, const Vec3& position,
                        Transform* parent, bool forcePick, int level);

}  // namespace rb::weapons
