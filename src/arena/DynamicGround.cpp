/*
 * Freeze and Unfreeze switch the block's body between kinematic and simulated. While simulated, it
 * has its velocity shortened to the cap on each physics step, and Damage passes its force straight
 * to Impact.
 */
#include "arena/DynamicGround.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace rb {

void DynamicGround::OnCreate() {
  if (!_rigidbody) _rigidbody = GetComponent<Rigidbody>();
}

void DynamicGround::Freeze() {
  if (_rigidbody) _rigidbody->isKinematic = true;
}

void DynamicGround::Unfreeze() {
  if (!_rigidbody || isKinematic) return;
  _rigidbody->isKinematic = false;
  _rigidbody->collisionDetection = CollisionDetection::Discrete;
  _rigidbody->WakeUp();
}

void DynamicGround::OnPhysicsStep() {
  if (!_rigidbody || _rigidbody->isKinematic) return;
  const Vec3 v = _rigidbody->velocity();
  if (v.Length() > kMaxSpeed) _rigidbody->SetVelocity(Vec3::ClampLength(v, kMaxSpeed));
}

void DynamicGround::Impact(CharacterInformation*, const Vec3& force, const Vec3& point) {
  if (!_rigidbody) return;
  // A force becomes one step's impulse: 1000 over a 0.02 s step gives 20. The x part is dropped,
  // since x is depth.
  const float dt = world().time().fixedDeltaTime();
  _rigidbody->AddForceAtPosition(Vec3(0, force.y, force.z) * dt, point, ForceMode::Impulse);
}

void DynamicGround::Damage(DamageInformation&, CharacterInformation* attacker, WeaponBase*, const Vec3& force,
                           const Vec3& point) {
  Impact(attacker, force, point);
}

}  // namespace rb
