/*
 * Hits the damageables inside a box by overlap query at a fixed interval, not by contact events.
 * The box is measured once from the sprite and its scale; each physics step then passes the
 * started and interval checks before it calls MyCollisions.
 */
#include "arena/SpikeStrip.h"

#include "arena/ArenaUtil.h"
#include "arena/Ground.h"
#include "arena/TrapHits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"

namespace rb {

void SpikeStrip::OnCreate() {
  if (!sprite) sprite = GetComponent<SpriteRenderer>();
  const Vec2 s = SpriteLocalSize(sprite);
  const Vec3 sc = transform().lossyScale();
  size = {s.x * sc.x, s.y * sc.y, 10};
}

void SpikeStrip::OnPhysicsStep() {
  if (!m_Started) return;
  const float now = static_cast<float>(world().time().time());
  if (now - lastTimeCheck < time) return;
  lastTimeCheck = now;
  MyCollisions();
}

int SpikeStrip::MyCollisions() {
  found_.clear();
  world().physics().OverlapBox(transform().position(), size * 0.5f, transform().rotation(), found_, m_LayerMask);
  const Vec3 up = transform().up();
  int hits = 0;
  // Works per collider, so a target with two colliders in the box is hit twice in one check.
  for (Collider* c : found_) {
    IDamageable* d = arena::FindDamageable(c);
    if (!d) continue;
    // The cast drops the fraction: with the default fields and 150 max health, 8 + 1.5 gives 9.
    DamageInformation info(static_cast<float>(static_cast<int>(damage + damageHealthPercent * d->GetMaxHp())), false,
                           false, DamageSource::Trap);
    const Vec3 at = c->transform().position();
    d->Damage(info, nullptr, nullptr, up * force, at);
    arena::RecordTrapHit("SpikeStrip");
    ++hits;
  }
  return hits;
}

}  // namespace rb
