/*
 * Carries a gun through its life: creation fills it for its level, each physics step turns it
 * upright in the hand and caps its speed, and a press spends a round and starts the cooldown.
 * Projectiles, recoil and muzzle flash are separate calls, so that a firing mode can combine them.
 * The holder reference drives almost everything: without it there is no shot, no recoil and no
 * upright torque. An empty gun makes its holder let go and is destroyed after a delay, and the
 * match statistics are counted along the way for tracked holders.
 */
#include "weapons/WeaponBase.h"

#include "arena/CameraShakeController.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "fight/CameraShake.h"
#include "fight/MatchContext.h"
#include "progression/WeaponProperty.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/PlayRandomSound.h"
#include "weapons/Bullet.h"
#include "weapons/LaserPointer.h"
#include "weapons/WeaponStats.h"

namespace rb {

void WeaponBase::OnCreate() {
  cols.clear();
  GetComponentsInChildren<Collider>(cols, true);
  if (!rigid) rigid = GetComponent<Rigidbody>();
  EnableLaserPointer(false);
  if (Renderer* r = GetComponentInChildren<Renderer>(true)) {
    r->sortingLayerName = "Top";
    r->sortingOrder = 100;
  }
  SetLevel(levelWeapon);
}

void WeaponBase::OnStart() {
  if (rigid) rigid->maxAngularVelocity = kMaxAngularVelocity;
}

void WeaponBase::SetLevel(int lv) {
  levelWeapon = lv;
  SetProperty();
}

void WeaponBase::SetProperty() {
  maxAmmo = GetMaxAmmo();
  // A change of level also refills the weapon, and a refilled weapon may count as emptied once
  // more.
  currentAmmo = maxAmmo;
  emptiedCounted_ = false;
}

// Without a property the present maxAmmo is handed back, so SetProperty leaves it as it was.
int WeaponBase::GetMaxAmmo() const { return weaponProperty ? weaponProperty->MaxAmmo(levelWeapon) : maxAmmo; }

float WeaponBase::AttackSpeed() const {
  CharacterInformation* s = shooter.Get();
  if (!s || !s->characterParameter) return 1.0f;
  float a = s->characterParameter->GetAttackSpeedMultiply();
  return a > 1e-3f ? a : 1.0f;  // a broken parameter must not stop the clock or divide by zero
}

void WeaponBase::HoldUpright() {
  CharacterInformation* s = shooter.Get();
  if (s && rigid && s->aimHelper && s->aimHelper->aimTarget) {
    // The sign keeps the top side up whichever way the holder aims. With the barrel along +z and
    // the aim at z >= 0, side is -1 and the cross product of (1, 0, 0) and (0, 0, -1) is (0, 1,
    // 0), straight up; aiming the other way flips both signs and gives up again.
    float side = s->aimHelper->aimTarget->localPosition().z >= 0 ? -1.0f : 1.0f;
    const Vec3 right = transform().right();
    Vec3 target = Vec3::Cross(Vec3::Right(), right * side);
    Vec3 up = transform().up();
    float a = Vec3::Angle(target, up);
    // The angle is in degrees and the cross product shrinks with its sine, so the torque fades out
    // as the weapon comes upright: a tilt of 30 degrees gives 0.5 * 30 * 500 = 7500.
    rigid->AddTorque(Vec3::Cross(up, target) * (a * kUprightTorque), ForceMode::Acceleration);
    // A barrel pointing exactly away from the aim gets no turning torque from the hand (the
    // cross product vanishes); a nudge about the depth axis, barrel upwards, lets it turn.
    if (Vec3::Angle(right, s->aimHelper->Value()) > 179.0f) {
      rigid->AddTorque(Vec3(right.z > 0 ? -60.0f : 60.0f, 0, 0), ForceMode::Acceleration);
    }
  }
  // Outside the holder check, so a weapon lying loose or thrown is capped too.
  LimitVelocity();
}

void WeaponBase::OnPhysicsStep() {
  ++stepsAlive_;
  // Equip only marks the pick-up; it is counted here, on the following step, for whoever holds the
  // weapon by then.
  if (pickupPending_) {
    pickupPending_ = false;
    if (WeaponStats::IsTracked(shooter.Get())) ++WeaponStats::Match().weaponsPicked;
  }
  HoldUpright();
}

void WeaponBase::LimitVelocity() {
  if (!rigid) return;
  Vec3 v = rigid->velocity();
  // Only the length is cut, not the direction: a weapon at speed 30 goes on the same way at 10.
  if (v.SqrLength() > kMaxSpeed * kMaxSpeed) rigid->SetVelocity(v.Normalized() * kMaxSpeed);
}

bool WeaponBase::ReadyShooting() const { return world().time().time() > nextShootTime; }

void WeaponBase::SpendAmmo() {
  --currentAmmo;
  // The flag lets one filling count as emptied only once, however often ammunition is spent at or
  // below zero.
  if (currentAmmo <= 0 && !emptiedCounted_ && WeaponStats::IsTracked(shooter.Get())) {
    emptiedCounted_ = true;
    ++WeaponStats::Match().weaponsEmptied;
  }
}

bool WeaponBase::TryShoot(bool isPress) {
  if (!isPress) return false;
  // Tested before the cooldown, so a press on an empty weapon drops it at once. The last round
  // does not drop it: with one round left, the first press fires and the next one lets go.
  if (currentAmmo <= 0) {
    DropAndDestroy();
    return false;
  }
  if (!ReadyShooting()) return false;
  float cooldown = weaponProperty ? weaponProperty->shootCooldown : 0.2f;
  SpendAmmo();
  // A faster holder waits less: a cooldown of 0.2 s at attack speed 2 ends after 0.1 s.
  // AttackSpeed never returns zero or less, so the division holds.
  nextShootTime = world().time().time() + cooldown / AttackSpeed();
  return true;
}

// Not a plain question: each call with a valid holder either resets the count of shots without a
// critical or adds one to it, so it should be asked once per projectile.
bool WeaponBase::CheckCanCrit() {
  CharacterInformation* s = shooter.Get();
  if (!s || !s->characterParameter) {
    log::Error("[QX] {} | {}\nshooter == null ? {}{}", gameObject().name,
               s ? "the holder has no character parameters" : "the weapon has no holder", s ? "false" : "true",
               s ? "\nshooter.characterParameter == null ? true" : "\nshooter.characterParameter == null ? false");
    return false;
  }
  CharacterParameter& p = *s->characterParameter;
  if (p.CanCrit()) {
    p.notCritShootCount = 0;
    return true;
  }
  ++p.notCritShootCount;
  return false;
}

std::pair<float, bool> WeaponBase::GetDamageThisShot() {
  bool isCrit = CheckCanCrit();
  float damage = 0;
  CharacterInformation* s = shooter.Get();
  if (s && s->characterParameter) {
    // With a holder's damage of 10, a multiplier of 1.5 and a critical damage of 2, a plain shot
    // does 15 and a critical one 30. Without a holder or parameters the damage stays 0.
    damage = s->characterParameter->GetDamage() * (weaponProperty ? weaponProperty->damageMultiply : 1.0f);
    if (isCrit) damage *= s->characterParameter->GetCriticalDamage();
  }
  return {damage, isCrit};
}

void WeaponBase::ShootProjectile(Transform* muzzle, float angle) {
  CharacterInformation* s = shooter.Get();
  if (!s) return;
  if (!muzzleTransform || !muzzle) {
    log::Error("Muzzle transform null: {}", gameObject().name);
    return;
  }
  if (!bulletPrefab) {
    log::Error("Projectile template missing: {}", gameObject().name);
    return;
  }
  // The muzzle effect is not played here, yet a weapon without one fires nothing; FlashMuzzle
  // plays it.
  if (!muzzleFire) {
    log::Error("Muzzle Effect null: {}", gameObject().name);
    return;
  }
  float spread = weaponProperty ? weaponProperty->spread : 0.0f;
  float turn = angle;
  // An angle of 10 with a spread of 3 ends up between 7 and 13 degrees.
  if (spread != 0) turn += Random::Global().Range(-spread, spread);
  // Turned in the play plane: about the depth axis, in the sense of the muzzle's own x axis
  // (a weapon rolling over in the hand would otherwise tip part of the turn out of the plane).
  const Vec3 side = muzzle->right();
  const Vec3 axis = side.x >= 0 ? Vec3::Right() : Vec3::Left();
  Quat rot = Quat::AngleAxis(turn, axis) * muzzle->rotation();
  // Made under the weapon's parent and not under the weapon, so the projectile does not move along
  // with the gun.
  GameObject& g = world().Instantiate(bulletPrefab, muzzle->position(), rot, transform().parent());
  Bullet* b = g.GetComponent<Bullet>();
  if (!b) {
    log::Error("Projectile template of {} builds no projectile", gameObject().name);
    world().Destroy(&g);
    return;
  }
  // Rolled only once the projectile exists, so a failed shot does not move the critical count.
  auto [damage, isCrit] = GetDamageThisShot();
  b->SetBullet(damage, isCrit, this, s);
  if (WeaponStats::IsTracked(s)) ++WeaponStats::Match().shots;
  if (CharacterFighting* f = owner.Get()) f->onAttack.Invoke();
  const float shake = weaponProperty ? weaponProperty->shakeCamMultiply : 1.0f;
  camera::Shake(-muzzle->forward() * shake);
}

void WeaponBase::Recoil(float forceMultiplier) {
  CharacterInformation* s = shooter.Get();
  if (!s) return;
  if (!rigid) {
    log::Error("Rigid weapon null: {}", gameObject().name);
    return;
  }
  float recoil = weaponProperty ? weaponProperty->GetRecoil(levelWeapon) : 0.0f;
  float attackSpeed = owner ? AttackSpeed() : 1.0f;
  // Dividing by attack speed evens out the push over time, as the cooldown is divided by it too:
  // twice the shots, each with half the kick. A recoil of 100 at speed 2 and a 0.02 s step gives
  // 100 * 0.3 * 0.02 = 0.6 for the main body, and twice that goes to AddForceAllRigid.
  float m = forceMultiplier * 0.6f / attackSpeed;
  Vec3 fwd = muzzleTransform ? muzzleTransform->forward() : transform().right();
  Vec3 f = -fwd * (recoil * m * world().time().fixedDeltaTime());
  if (s->mainRig) s->mainRig->AddForce(f, ForceMode::Impulse);
  s->AddForceAllRigid(f * 2.0f, ForceMode::Impulse);
}

void WeaponBase::FlashMuzzle() {
  if (muzzleFire) muzzleFire->Play();
  if (fireSound) fireSound->PlaySound();
}

void WeaponBase::PlayEquipSound() {
  if (!equipSound) {
    log::Warn("Equipped sound null: {}", gameObject().name);
    return;
  }
  equipSound->Play();
}

void WeaponBase::Equip() {
  PlayEquipSound();
  EnableLaserPointer(true);
  // A pick-up by touch comes from a contact, after the weapon's first physics step; a weapon
  // handed out is taken in the step it was made and is not a pick-up of the report's.
  pickupPending_ = stepsAlive_ > 0;
}

void WeaponBase::UnEquip() {
  EnableLaserPointer(false);
  // A throw by the player: not the drop of an empty weapon, a death or the end of a wave.
  CharacterFighting* f = owner.Get();
  // Taken from owner and not from shooter, because owner is kept after a drop.
  CharacterInformation* who = f ? f->info : nullptr;
  if (!destroyScheduled_ && who && who->isAlive && WeaponStats::IsTracked(who)) {
    const MatchContext* match = MatchContext::Current();
    if (!match || !match->BetweenWaves()) ++WeaponStats::Match().weaponsThrown;
  }
}

void WeaponBase::DropAndDestroy() {
  const bool first = !destroyScheduled_;
  // Set before the holder lets go, so that an UnEquip during the drop sees it and does not count a
  // throw.
  destroyScheduled_ = true;
  if (CharacterInformation* s = shooter.Get(); s && s->characterFighting) s->characterFighting->DropWeapon();
  // Asked again (an empty cannon keeps asking while it lies beaming), the first second counts.
  if (first) world().Destroy(&gameObject(), 1.0f);
}

void WeaponBase::EnableLaserPointer(bool b) {
  if (laserPointer) laserPointer->gameObject().SetActive(b);
}

bool WeaponBase::IsLaserEnable() const { return !laserPointer || laserPointer->gameObject().activeSelf(); }

void WeaponBase::Impact(CharacterInformation*, const Vec3& force, const Vec3& point) {
  float dt = world().time().fixedDeltaTime();
  if (CharacterInformation* s = shooter.Get()) {
    // The x part of the force is left out here and below, so a hit pushes only within the play
    // plane.
    if (s->holderRig) s->holderRig->AddForce(Vec3(0, 0.4f * force.y, 0.4f * force.z) * dt, ForceMode::Impulse);
    s->AddForceAllRigid(Vec3(0, 0.2f * force.y, 0.2f * force.z), ForceMode::Impulse);
  }
  if (rigid) rigid->AddForceAtPosition(Vec3(0, 0.1f * force.y, 0.1f * force.z) * dt, point, ForceMode::Impulse);
}

void WeaponBase::Damage(DamageInformation&, CharacterInformation* attacker, WeaponBase*, const Vec3& force,
                        const Vec3& point) {
  Impact(attacker, force, point);
}

void WeaponBase::Freeze() {
  if (rigid) rigid->isKinematic = true;
}

void WeaponBase::Unfreeze() {
  if (!rigid) return;
  rigid->isKinematic = false;
  // Set to Discrete whatever mode the body had before the freeze.
  rigid->collisionDetection = CollisionDetection::Discrete;
}

bool WeaponBase::HoldTrigger(bool isPress, bool& shooting, Event<bool>& fireState) {
  // Asked before the press is looked at, so releasing the control on an empty weapon drops it as
  // well; the listeners hear false, which stops a spinning barrel. No ammunition is spent here and
  // no cooldown is checked.
  if (currentAmmo < 1) {
    DropAndDestroy();
    fireState.Invoke(false);
    return false;
  }
  shooting = isPress;
  fireState.Invoke(isPress);
  return isPress;
}

}  // namespace rb
