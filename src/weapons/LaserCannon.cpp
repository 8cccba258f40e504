/*
 * Runs the beam as a state driven from the physics step: TryShoot only sets the beam flag, and
 * each step then calls Beam or StopBeam according to it and the ammunition left. Beam casts,
 * stores the end point and deals timed damage; OnFrame draws the lines from the current muzzle to
 * that stored point. The body's original damping is saved at creation, because StopBeam writes it
 * back whenever the beam is off.
 */
#include "weapons/LaserCannon.h"

#include <cmath>

#include "arena/CameraShakeController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "fight/CameraShake.h"
#include "fight/DamageTypes.h"
#include "progression/WeaponProperty.h"
#include "stickman/CharacterInformation.h"

namespace rb {

void LaserCannon::OnCreate() {
  WeaponBase::OnCreate();
  if (rigid) {
    baseAngularDrag = rigid->angularDrag;
    baseMaxAngularVelocity = rigid->maxAngularVelocity;
  }
}

void LaserCannon::OnStart() {
  WeaponBase::OnStart();
  StopBeam();
}

float LaserCannon::DamageInterval() const {
  float cd = weaponProperty ? weaponProperty->shootCooldown : 0.2f;
  // A cooldown of 0.2 s gives a tick every 0.05 s at level 0 and about every 0.037 s at level 10.
  return 0.25f * cd * std::pow(0.97f, static_cast<float>(levelWeapon));
}

bool LaserCannon::TryShoot(bool isPress) {
  if (currentAmmo <= 0) {
    DropAndDestroy();
    return false;
  }
  if (ReadyShooting()) {
    // A release arrives here too, with isPress false, and ends the beam at the next physics step.
    beam = isPress;
    return true;
  }
  return false;
}

void LaserCannon::OnPhysicsStep() {
  WeaponBase::OnPhysicsStep();
  if (!beam) {
    StopBeam();
  } else if (currentAmmo <= 0) {
    StopBeam();
    DropAndDestroy();
  } else {
    Beam();
  }
  // The pointer shows in a holder's hand while the cannon is ready and idle.
  if (isHeld() && ReadyShooting() && !IsLaserEnable() && currentAmmo > 0 && !beam) {
    // Reached only while the pointer is off, so the ready sound plays once as it comes on, not
    // every step.
    EnableLaserPointer(true);
    if (readySound) readySound->Play();
  } else if (!isHeld() && laserPointer && IsLaserEnable()) {
    EnableLaserPointer(false);
  }
}

void LaserCannon::ShowBeam(bool on) {
  if (laserLine) laserLine->visible = on;
  if (laserGlow) laserGlow->visible = on;
}

void LaserCannon::Beam() {
  if (originParticles && !originParticles->isEmitting()) originParticles->Play();
  if (impactParticles && !impactParticles->isEmitting()) impactParticles->Play();
  if (beamSound && !beamSound->isPlaying()) beamSound->Play();
  if (struggleSound && !struggleSound->isPlaying()) struggleSound->Play();
  ShowBeam(true);
  EnableLaserPointer(false);
  // Tells StopBeam that a beam really ran, so that the closing sound is due.
  beaming_ = true;

  Recoil(0.1f);
  SpendAmmo();
  const Vec3 fwd = muzzleTransform ? muzzleTransform->forward() : transform().right();
  camera::Shake(-fwd);
  // Heavy damping makes the weapon slow to turn while it beams.
  if (rigid) rigid->angularDrag = kBeamAngularDrag;

  // The cast stays in the x = 0 plane. A muzzle pointing straight along x leaves no direction, and
  // the cast is skipped.
  const Vec3 dir = Vec3(0, fwd.y, fwd.z).Normalized();
  const Vec3 muzzle = muzzleTransform ? muzzleTransform->position() : transform().position();
  const Vec3 origin(0, muzzle.y, muzzle.z);
  RaycastHit hit;
  if (dir.SqrLength() == 0 ||
      !world().physics().SphereCast(origin, kBeamRadius, dir, hit, kRange, laserColliderLayers)) {
    _beamEnd = muzzle + dir * kRange;
    return;
  }
  _beamEnd = hit.point;
  const double now = world().time().time();
  if (!(now > lastTimeDealDamage + DamageInterval())) return;
  // Stamped before the target is examined, so a wall or the holder uses up the tick as well.
  lastTimeDealDamage = now;
  if (!hit.collider) return;
  GameObject& target = hit.collider->gameObject();
  CharacterInformation* holder = shooter.Get();
  if (&target == &gameObject()) return;
  // The parent search finds the holder from a limb's collider too.
  if (holder && target.GetComponentInParent<CharacterInformation>() == holder) return;
  IDamageable* d = target.GetComponentInParent<IDamageable>();
  if (!d) return;
  // A cannon beaming where it lies has no holder to roll a critical hit for: it only pushes.
  auto [damage, isCrit] = holder ? GetDamageThisShot() : std::pair<float, bool>{0.0f, false};
  DamageInformation record(damage, isCrit, false, DamageSource::Bullet);
  // The push is applied per damage tick, not per step, and also when the damage is 0.
  d->Damage(record, holder, this, dir * laserProperty.force, hit.collider->ClosestPoint(transform().position()));
}

void LaserCannon::StopBeam() {
  // Runs on every idle step, so everything here must bear repeating.
  if (rigid) {
    rigid->angularDrag = baseAngularDrag;
    rigid->maxAngularVelocity = baseMaxAngularVelocity;
  }
  if (originParticles) originParticles->Stop();
  if (impactParticles) impactParticles->Stop();
  if (beamSound) beamSound->Stop();
  if (struggleSound) struggleSound->Stop();
  ShowBeam(false);
  // The closing sound marks the end of a beam, not every idle step.
  if (beaming_ && beamEnd && !beamEnd->isPlaying()) beamEnd->Play();
  beaming_ = false;
}

void LaserCannon::OnFrame() {
  // The muzzle is read every frame, while _beamEnd changes only in physics steps.
  const Vec3 muzzle = muzzleTransform ? muzzleTransform->position() : transform().position();
  for (LineRenderer* l : {laserLine, laserGlow}) {
    if (!l) continue;
    l->useWorldSpace = true;
    l->SetPositionCount(2);
    l->SetPosition(0, Vec3(0, muzzle.y, muzzle.z));
    l->SetPosition(1, _beamEnd);
  }
  if (impactParticles) impactParticles->transform().SetPosition(_beamEnd);
  if (struggleSound) struggleSound->transform().SetPosition(_beamEnd);
  // _disabled makes this a one-time switch-off once the ammunition is gone.
  if (currentAmmo <= 0 && !_disabled) {
    _disabled = true;
    ShowBeam(false);
    EnableLaserPointer(false);
  }
}

void LaserCannon::Equip() {
  WeaponBase::Equip();
}

void LaserCannon::UnEquip() {
  WeaponBase::UnEquip();
  StopBeam();
}

}  // namespace rb
