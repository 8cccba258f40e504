#include "arena/Saw.h"

#include "arena/ArenaUtil.h"
#include "arena/TrapHits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/AudioSource.h"
#include "engine/scene/World.h"

namespace rb {

void Saw::OnFrame() {
  if (!start || !rotator) return;
  const float step = rotateSpeed * static_cast<float>(rotateSide) * world().time().deltaTime();
  rotator->SetLocalRotation(rotator->localRotation() * Quat::Euler(0, 0, step));
}

void Saw::OnCollisionBegin(const Collision& c) {
  if (!start) return;
  if (hitSound) hitSound->Play();
  slice(c);
}

Vec3 Saw::PushFor(const Vec3& n) const {
  const float len = n.Length();
  // The edge direction is the normal turned a quarter in the play plane (y, z): for a
  // fighter on top of a counter-clockwise blade that is towards screen left (+z).
  const Vec3 d = len > 0.00001f ? Vec3(0, n.z, -n.y) / len : Vec3();
  const float magnitude = 0.25f * torqueHit * (rotateSide < 0 ? -1.0f : 1.0f);
  return d * magnitude;
}

void Saw::slice(const Collision& c) {
  if (!start) return;
  const float now = static_cast<float>(world().time().time());
  if (now - lastTimeDealDamage < damageCD) return;
  IDamageable* d = arena::FindDamageable(c.collider);
  if (!d) return;
  lastTimeDealDamage = now;
  const Vec3 n = c.contactCount > 0 ? c.GetContact(0).normal : Vec3();
  const Vec3 point = c.contactCount > 0 ? c.GetContact(0).point : c.gameObject->transform().position();
  DamageInformation info(damage, false, false, DamageSource::Trap);
  d->Damage(info, nullptr, nullptr, PushFor(n), point);
  arena::RecordTrapHit("Saw");
}

}  // namespace rb
