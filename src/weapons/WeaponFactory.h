// Creates weapons of the catalogue by id.
#pragma once

#include "core/Math.h"

namespace rb {
class World;
class Transform;
class WeaponBase;
}  // namespace rb

namespace rb::weapons {

// A new weapon object of that kind, or null (with a log line) for an unknown kind.
WeaponBase* CreateWeapon(World& world, int weaponId, const Vec3& position, const Quat& rotation, Transform* parent);

}  // namespace rb::weapons
