// A projectile: a small body that a weapon creates at its muzzle for each shot. It flies
// in the play plane and tests its path for anything it touches every physics step; on the
// first touch it hits that thing once (and optionally everything around it), leaves a hit
// effect and stops. It stops by itself 2 seconds after it was made.
//
// The path test is swept: the sphere of `scanRadius` is tested along the whole way the
// projectile went since the last test, so a fast projectile cannot jump over a thin limb or
// a wall between two physics steps.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace rb {

class CharacterInformation;
class Collider;
class Rigidbody;
class WeaponBase;

class Bullet : public Component {
 public:
  static constexpr float kLifeTime = 2.0f;

  Ref<GameObject> particleHolder;  // the trail; destroyed when the projectile stops
  Template hitpar;                 // the hit effect, made where it stops
  LayerMask hitLayerMask;
  float speed = 100;
  float scanRadius = 0.2f;
  float force = 0;      // knock-back handed to what it hits
  float AOERadius = 0;  // 0: no area hit
  bool rotateHit = false;
  float damage = 0;
  bool isCrit = false;
  Ref<CharacterInformation> owner;
  Ref<WeaponBase> shooter;
  Rigidbody* rigid = nullptr;
  Vec3 moveDirection;
  Vec3 _lastPosition;
  bool stop = false;
  double spawnTime = 0;
  // Template: the body itself collides on its firer's layer (projectiles that bounce), and
  // a collision with something that can be hit counts as a contact.
  bool physicalBody = false;

  // Arms and launches it: flattened onto x = 0, flying along its forward axis at `speed`.
  void SetBullet(float damage, bool isCrit, WeaponBase* shooter, CharacterInformation* owner);
  // One contact: the direct hit, the area hit, the stop and the camera kick.
  void HandleContact(Collider* collider, const Vec3& direction);
  // The body is the firing weapon's, one of the firing stickman's, or the projectile's own.
  bool BelongsToFirer(const Rigidbody* body) const;

  virtual void CheckForCollisions();
  virtual void StopProjectile(Collider* collider);
  virtual void TryDoDamage(Collider* collider, const Vec3& direction);
  virtual void DamageAOE(const Vec3& direction);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const Collision& c) override;

 private:
  // The path is tested from here (the muzzle before the first test).
  Vec3 sweepFrom_;
  bool armed_ = false;
};

}  // namespace rb
