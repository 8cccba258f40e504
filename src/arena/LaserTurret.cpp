/*
 * Casts a ray every frame while started, draws the beam to its end and damages a damageable found
 * there. Freeze and Unfreeze set the flag and the sound; the beam itself follows in the next
 * OnFrame.
 */
#include "arena/LaserTurret.h"

#include "arena/ArenaUtil.h"
#include "arena/TrapHits.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"

namespace rb {

void LaserTurret::Freeze() {
  _isStart = false;
  if (loopSound) loopSound->Stop();
}

void LaserTurret::Unfreeze() {
  _isStart = true;
  if (loopSound) loopSound->Play();
}

void LaserTurret::ShowBeam(bool on) {
  if (laserbeam) laserbeam->visible = on;
  if (endLaser) endLaser->gameObject().SetActive(on);
}

void LaserTurret::OnFrame() {
  ShowBeam(_isStart);
  hasHit_ = false;
  if (!_isStart || !startRaycastPoint) return;
  const Vec3 origin = startRaycastPoint->position();
  // The muzzle must sit away from the turret's origin, or there is no direction to fire in.
  const Vec3 dir = (origin - transform().position()).Normalized();
  hasHit_ = world().physics().Raycast(origin, dir, hit, maxLaserDistance);
  const Vec3 end = hasHit_ ? hit.point : transform().position() + dir * 50.0f;
  if (endLaser) endLaser->SetPosition(end);
  if (laserbeam) {
    laserbeam->SetPositionCount(2);
    laserbeam->SetPosition(0, origin);
    laserbeam->SetPosition(1, end);
  }
  const float now = static_cast<float>(world().time().time());
  if (!hasHit_ || now - lastTimeDamage < damageCD) return;
  IDamageable* d = arena::FindDamageable(hit.collider);
  if (!d) return;
  lastTimeDamage = now;
  // With the defaults, 100 max HP means 20 + 0.05 * 100 = 25 damage; a target reporting 0 takes
  // the flat 20.
  DamageInformation info(damage + damageHealthPercent * d->GetMaxHp(), false, false, DamageSource::Trap);
  d->Damage(info, nullptr, nullptr, -transform().up() * force, hit.point);
  arena::RecordTrapHit("LaserTurret");
}

}  // namespace rb
