// The projectile kinds besides the plain one:
//   ExplosionBullet     explodes where it stops instead of hitting (rockets, shells)
//   CounterBullet       pings when its body bounces off something
//   BounceBullet        keeps its speed while its body bounces about; it does no path tests
//                       after its first one (it hits by touching, see Bullet::physicalBody)
//   AccelerationBullet  speeds a projectile up every physics step, up to a limit
#pragma once

#include "weapons/Bullet.h"

namespace rb {

class PlayRandomSound;

class ExplosionBullet : public Bullet {
 public:
  Template _explosion;
  PlayRandomSound* bounceSound = nullptr;
  bool exploded = false;

  void TryDoDamage(Collider*, const Vec3&) override {}
  void DamageAOE(const Vec3&) override {}
  void StopProjectile(Collider* collider) override;

 protected:
  void OnCollisionBegin(const Collision& c) override;

 private:
  void Explode();
};

class CounterBullet : public Bullet {
 public:
  PlayRandomSound* bounceSound = nullptr;

 protected:
  void OnCollisionBegin(const Collision& c) override;
};

class BounceBullet : public Bullet {
 public:
  int bounceCount = 0;  // not read
  // Template: seconds until it stops by itself (0: never; something else must end it).
  float lifeTime = 0;

 protected:
  void OnPhysicsStep() override {}
  void OnAfterFrame() override;
};

class AccelerationBullet : public Component {
 public:
  Rigidbody* rigid = nullptr;
  float acceleration = 1.1f;  // velocity factor per physics step
  float maxVelocity = 30;

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace rb
