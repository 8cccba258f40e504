// What a hit is and what can be hit.
#pragma once

#include <cstdint>

#include "core/Math.h"

namespace rb {

class CharacterInformation;
class WeaponBase;

enum class DamageSource : uint8_t { None = 0, Punch = 1, Bullet = 2, Explosion = 3, Trap = 4 };
const char* DamageSourceName(DamageSource s);

// The record of one hit. The source has applied its own critical multiplier already; the
// body part that is struck sets the headshot flag (explosions keep theirs).
struct DamageInformation {
  float damage = 0;
  bool isCritical = false;
  bool isHeadshot = false;
  DamageSource damageSource = DamageSource::None;
  DamageInformation() = default;
  DamageInformation(float d, bool crit, bool head, DamageSource src)
      : damage(d), isCritical(crit), isHeadshot(head), damageSource(src) {}
};

// Anything a hit can reach: stickman body parts, weapons, crates, some arena pieces.
// Components implement it; find it with GetComponent<IDamageable>() on a collider's body.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual bool IsMainUnify() const = 0;
  // A push without damage. Pushes drop their depth (x) component.
  virtual void Impact(CharacterInformation* attacker, const Vec3& force, const Vec3& point) = 0;
  virtual void Damage(DamageInformation& damageInfo, CharacterInformation* attacker, WeaponBase* weapon,
                      const Vec3& force, const Vec3& point) = 0;
  virtual float GetMaxHp() const = 0;
};

// Arena pieces and weapons that hold still while no wave is being fought.
class IFreezablePlatform {
 public:
  virtual ~IFreezablePlatform() = default;
  virtual void Freeze() = 0;
  virtual void Unfreeze() = 0;
};

}  // namespace rb
