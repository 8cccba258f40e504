/*
 * Changes how projectiles end and move. A contact still runs through Bullet::HandleContact, but
 * the explosive kind's direct and area hits are empty, so its damage comes from the blast made
 * when it stops. The accelerating component works on a Rigidbody and needs no Bullet.
 */
#include "weapons/BulletKinds.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "stickman/PlayRandomSound.h"
#include "weapons/Explosion.h"

namespace rb {

// ---------------------------------------------------------------- explosive

void ExplosionBullet::StopProjectile(Collider*) {
  Explode();
  stop = true;
  world().Destroy(&gameObject());
}

void ExplosionBullet::Explode() {
  // StopProjectile can come twice in one physics step, for the end of the life time and then for a
  // contact; this keeps it to one blast.
  if (exploded) return;
  exploded = true;
  if (!_explosion) return;
  GameObject& g = world().Instantiate(_explosion, transform().position(), Quat::Identity(), transform().parent());
  if (Explosion* e = g.GetComponent<Explosion>()) {
    e->damageMaxHealthPercent = 0;
    e->damage = damage;
    e->shooter = shooter;
    e->attacker = owner;
  }
}

void ExplosionBullet::OnCollisionBegin(const Collision& c) {
  if (bounceSound) bounceSound->PlaySound();
  Bullet::OnCollisionBegin(c);
}

// ---------------------------------------------------------------- ringing

void CounterBullet::OnCollisionBegin(const Collision& c) {
  if (world().time().time() - spawnTime >= 0.2 && !stop && bounceSound) bounceSound->PlaySound();
  Bullet::OnCollisionBegin(c);
}

// ---------------------------------------------------------------- bouncing

void BounceBullet::OnAfterFrame() {
  if (!rigid) return;
  if (!stop && lifeTime > 0 && world().time().time() > spawnTime + lifeTime) StopProjectile(nullptr);
  if (stop) return;
  Vec3 v = rigid->velocity();
  // Speed lost in a bounce is restored; a body at rest has no direction and stays at rest.
  rigid->SetVelocity(v.Length() > 1e-5f ? v.Normalized() * speed : Vec3());
}

// ---------------------------------------------------------------- accelerating

void AccelerationBullet::OnCreate() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
}

void AccelerationBullet::OnPhysicsStep() {
  if (!rigid) return;
  // With a factor of 1.1 and a limit of 30, a speed of 28 becomes 30.8 and is cut to 30.
  Vec3 v = rigid->velocity() * acceleration;
  if (v.Length() > maxVelocity) v = v.Normalized() * maxVelocity;
  rigid->SetVelocity(v);
}

}  // namespace rb
