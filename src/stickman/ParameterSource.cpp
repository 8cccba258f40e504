/*
 * Supplies stickman parameters by numeric type. Player values are fixed and ignore the context,
 * enemy values grow linearly with level, some up to a cap, and a type without a case yields 0 in
 * both tables.
 */
#include "stickman/ParameterSource.h"

#include <algorithm>

#include "stickman/CharacterFighting.h"
#include "weapons/WeaponBase.h"

namespace rb::parameters {

namespace {
// Limits x to the range from 0 to hi.
float Clamp0(float x, float hi) { return x < 0 ? 0 : std::min(x, hi); }
}  // namespace

float Player(int type, const Context*) {
  // A fresh profile: every parameter at level 0, no talents, the plain outfit.
  switch (type) {
    case 0: return 300;    // maxHealth
    case 1: return 15;     // damage
    case 5: return 1;      // attackSpeed
    case 6: return 0.05f;  // criticalChance
    case 8: return 1.5f;   // criticalDamage
    case 11: return 1;     // moveSpeed
    default: return 0;
  }
}

float Enemy(int type, int level) {
  float L = static_cast<float>(level);
  switch (type) {
    // Level 10 gives 200.
    case 0: return 15 * L + 50;
    case 1: return 0.3f * L + 5;
    case 2: return 0.03f * L;
    case 3: return 0.01f * L;
    case 4: return 0.00016f * L;
    case 5: return 0.015f * L + 1;
    // Reaches its cap at level 200, where 0.004 * 200 = 0.8.
    case 6: return Clamp0(0.004f * L, 0.8f);
    case 7: return 0.0015f * L;
    case 8: return 0.02f * L + 1.5f;
    case 9:
    // Both types share this curve, capped from level 160.
    case 10: return Clamp0(0.005f * L, 0.8f);
    case 11: return Clamp0(1 + 0.005f * L, 1);
    case 12: return Clamp0(0.0025f * L, 1);
    case 13: return Clamp0(0.0025f * L, 0.5f);
    default: return 0;
  }
}

// Returns 0 when no weapon is held, so callers need no null check.
int HeldWeaponMaxAmmo(const CharacterFighting& f) {
  WeaponBase* w = f.equippingWeapon.Get();
  return w ? w->maxAmmo : 0;
}

}  // namespace rb::parameters
