/*
 * Sets off the carried blast once, whichever comes first of the fuse, a stopping hit or a contact.
 * Boom detaches the blast child, tells it who fired, and only then activates it.
 */
#include "weapons/Grenade.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "fight/DamageTypes.h"
#include "stickman/PlayRandomSound.h"
#include "weapons/Explosion.h"

namespace rb {

void Grenade::Boom() {
  if (exploded_) return;
  exploded_ = true;
  stop = true;
  if (explode) {
    GameObject& g = explode->gameObject();
    // Must come before the grenade is destroyed, or the blast would go with its parent.
    g.transform().SetParent(transform().parent(), true);
    explode->Set(owner.Get(), shooter.Get(), damage, explode->damageMaxHealthPercent);
    g.SetActive(true);
    world().Destroy(&g, 4.0f);
    explode = nullptr;
  }
  world().Destroy(&gameObject());
}

void Grenade::StopProjectile(Collider*) { Boom(); }

void Grenade::OnFrame() {
  if (!exploded_ && fuseTime > 0 && world().time().time() >= spawnTime + fuseTime) Boom();
}

void Grenade::OnCollisionBegin(const Collision& c) {
  if (!exploded_ && bounceSound) bounceSound->PlaySound();
  // Scenery without a rigidbody and the firer's own bodies do not set it off.
  if (!boomOnContact || exploded_ || !c.rigidbody || BelongsToFirer(c.rigidbody)) return;
  if (c.rigidbody->gameObject().GetComponent<IDamageable>()) Boom();
}

}  // namespace rb
