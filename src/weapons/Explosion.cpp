/*
 * Pushes and hurts the bodies around a point once, then removes itself. Starting makes the effect,
 * shakes the camera and opens a time window; the first physics step inside it deals the hits, and
 * the first frame after it destroys the object. Whoever creates the blast sets its damage,
 * attacker and shooter before that step.
 */
#include "weapons/Explosion.h"

#include <algorithm>

#include "arena/CameraShakeController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "fight/CameraShake.h"
#include "fight/DamageTypes.h"
#include "stickman/CharacterInformation.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponStats.h"

namespace rb {

void Explosion::Set(CharacterInformation* info, WeaponBase* weapon, float dmg, float maxHealthPercent) {
  attacker = info;
  shooter = weapon;
  damage = dmg;
  damageMaxHealthPercent = maxHealthPercent;
}

void Explosion::OnCreate() { canDealDamage = true; }

void Explosion::OnStart() {
  // The effect is a sibling of the blast, so it is not destroyed along with it.
  if (particle) world().Instantiate(particle, transform().position(), Quat::Identity(), transform().parent());
  camera::Shake(Vec3(0, -screenShakeForce, 0));
  _spawnTime = world().time().time();
}

void Explosion::OnPhysicsStep() {
  if (world().time().time() < _spawnTime + _knockbackTill) DealDamage();
}

void Explosion::OnFrame() {
  if (world().time().time() > _spawnTime + _knockbackTill) world().Destroy(&gameObject());
}

void Explosion::DealDamage() {
  if (!canDealDamage) return;
  // Physics steps can repeat within the window; without this each would hit again.
  canDealDamage = false;
  ++WeaponStats::Match().explosions;
  const Vec3 centre = transform().position();
  // The list is only walked here; a hit that sets off a crate or ends a life makes new
  // objects but runs no query of its own, so one scratch list serves every blast.
  static std::vector<Collider*> found;
  world().physics().OverlapSphere(centre, knockBackRadius, found, layers);
  WeaponBase* weapon = shooter.Get();
  CharacterInformation* cause = attacker.Get();
  for (Collider* c : found) {
    Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    if (weapon && body->gameObject().GetComponent<WeaponBase>() == weapon) continue;
    if (cause && body->gameObject().GetComponentInParent<CharacterInformation>() == cause) continue;
    IDamageable* target = body->gameObject().GetComponent<IDamageable>();
    if (!target) continue;
    const Vec3 point = c->ClosestPoint(centre);
    const float d = Vec3::Distance(centre, point);
    // With a radius of 4, a point 2 away gives 2 and one at the edge 1, up to the cap. At distance
    // 0 the cap applies, but dir is zero and so is the force.
    const float factor = d > 0 ? std::clamp(knockBackRadius / d, 0.0f, kMaxPushFactor) : kMaxPushFactor;
    const Vec3 dir = d <= 1e-5f ? Vec3() : (point - centre).Normalized();
    const Vec3 force = dir * (knockBackStrength * factor);
    target->Impact(cause, force, point);
    if (d < damageRadius) {
      // Fractions are dropped: 12.5 with no health share gives 12. A crate reports 0 maximum
      // health and may get 0, yet the call still sets it off.
      const float amount = std::trunc(damage + target->GetMaxHp() * damageMaxHealthPercent);
      DamageInformation record(amount, false, false, DamageSource::Explosion);
      target->Damage(record, cause, nullptr, force, point);
    }
  }
}

}  // namespace rb
