// A loose block: a free body that hits and shots push about (their damage does nothing
// to it), never faster than 10 units/s.
#pragma once

#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class Rigidbody;

class DynamicGround : public Component, public IFreezablePlatform, public IDamageable {
 public:
  bool isKinematic = false;  // stays kinematic even when released
  Rigidbody* _rigidbody = nullptr;
  static constexpr float kMaxSpeed = 10;

  void Freeze() override;
  void Unfreeze() override;
  bool IsMainUnify() const override { return true; }
  void Impact(CharacterInformation* attacker, const Vec3& force, const Vec3& point) override;
  void Damage(DamageInformation& damageInfo, CharacterInformation* attacker, WeaponBase* weapon, const Vec3& force,
              const Vec3& point) override;
  float GetMaxHp() const override { return 0; }

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace rb
