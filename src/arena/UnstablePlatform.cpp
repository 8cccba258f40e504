/*
 * Holds a platform kinematic until a body part or a bullet touches it, then releases it to gravity
 * after a delay. Contacts and reported bullet hits both end in TryDrop, which starts the Drop
 * routine. The flag tryingToDrop serves both as "disarmed" and as "drop pending", so clearing it
 * arms the platform.
 */
#include "arena/UnstablePlatform.h"

#include "arena/ArenaUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "weapons/Bullet.h"

namespace rb {

void FallingPlatformBase::OnCreate() {
  if (!body) body = GetComponent<Rigidbody>();
  if (body) body->isKinematic = true;
}

void UnstablePlatf::OnEnable() {
  if (!body) body = GetComponent<Rigidbody>();
  if (body) body->isKinematic = true;
  tryingToDrop = false;
}

namespace {
bool IsBullet(const Collision& c) {
  if (c.gameObject && c.gameObject->layer() == gamelayers::kProjectile) return true;
  // Any kind of round: bouncing, counting, exploding and grenades are rounds too.
  for (GameObject* g : {c.gameObject, c.rigidbody ? &c.rigidbody->gameObject() : nullptr}) {
    if (g && g->GetComponent<Bullet>()) return true;
  }
  return false;
}
}  // namespace

void FallingPlatformBase::OnCollisionBegin(const Collision& c) {
  if (tryingToDrop) return;
  if (arena::AsBodyPart(arena::FindDamageable(c.collider)) || IsBullet(c)) TryDrop();
}

void FallingPlatformBase::TryDrop() {
  if (tryingToDrop) return;
  // Set before the routine starts, so further touches during the delay schedule no second drop.
  tryingToDrop = true;
  StartRoutine(Drop());
}

Routine FallingPlatformBase::Drop() {
  co_await WaitSeconds(kDropDelay);
  if (body) {
    body->isKinematic = false;
    // A sleeping body would not start to fall by itself.
    body->WakeUp();
  }
  dropped_ = true;
}

}  // namespace rb
