/*
 * Decides in the physics step when a held trigger fires, and in Shoot how many projectiles one
 * shot releases. TryShoot of the automatic weapons only records the hold; OnPhysicsStep then
 * checks the clock and the ammunition, spends one unit and calls the virtual Shoot, which bursts
 * and fans override. The charged weapon works from presses instead and fires from a routine after
 * a delay.
 */
#include "weapons/FiringModes.h"

#include <cmath>

#include "engine/runtime/AudioSource.h"
#include "progression/WeaponProperty.h"

namespace rb {

// ---------------------------------------------------------------- automatic fire

bool RifleWeaponBase::TryShoot(bool isPress) { return HoldTrigger(isPress, _shooting, onFire); }

// A base of 0.2 s at level 10 gives 0.2 * 0.97^10, about 0.147 s; an attack speed of 2 halves
// that.
float RifleWeaponBase::AutoCooldown() const {
  float base = weaponProperty ? weaponProperty->shootCooldown : 0.2f;
  return base * std::pow(0.97f, static_cast<float>(levelWeapon)) / AttackSpeed();
}

void RifleWeaponBase::OnPhysicsStep() {
  WeaponBase::OnPhysicsStep();
  const double now = world().time().time();
  // One shot per step at most: a cooldown shorter than a step fires at the step rate.
  if (!_shooting || !(now > _nextShootTime)) return;
  if (currentAmmo <= 0) {
    DropAndDestroy();
    StopFiring();
    return;
  }
  SpendAmmo();
  // Counted from now, not from the time the shot was due, so a late step is not made up by extra
  // shots.
  _nextShootTime = now + AutoCooldown();
  Shoot();
  FlashMuzzle();
  Recoil(1);
}

void RifleWeaponBase::Shoot() { ShootProjectile(muzzleTransform, 0); }

void RifleWeaponBase::StopFiring() {
  // Makes repeated calls harmless: onFire reports false only when firing really ends.
  if (!_shooting) return;
  _shooting = false;
  onFire.Invoke(false);  // a spinning barrel winds down with the fire state
}

void RifleWeaponBase::Equip() {
  WeaponBase::Equip();
  StopFiring();
}

void RifleWeaponBase::UnEquip() {
  WeaponBase::UnEquip();
  StopFiring();
}

// ---------------------------------------------------------------- bursts and fans

void BurstshotWeaponBase::Shoot() { StartRoutine(Burst()); }

// Runs on after Shoot returns, reading the muzzle afresh for each projectile, so a burst follows
// the weapon as it turns.
Routine BurstshotWeaponBase::Burst() {
  for (int i = 0; i < brustCount; ++i) {
    ShootProjectile(muzzleTransform, 0);
    FlashMuzzle();
    Recoil(1);
    co_await WaitSeconds(delayBetweenBurst);
  }
}

float MultishotSpreadWeaponBase::ShotAngle(int k, int count, float spread, float angle) {
  // The casts keep the half: with integers 3 / 2 would be 1, and three projectiles would leave at
  // -10, 0 and +10.
  return angle + spread * (static_cast<float>(k) - static_cast<float>(count) / 2.0f);
}

void MultishotSpreadWeaponBase::Shoot() {
  for (int k = 0; k < shootCount; ++k) ShootProjectile(muzzleTransform, ShotAngle(k, shootCount, angleSpread, angle));
}

// ---------------------------------------------------------------- two muzzles

bool DoubleShootWeaponBase::TryShoot(bool isPress) { return HoldTrigger(isPress, _shooting, onFire); }

void DoubleShootWeaponBase::OnPhysicsStep() {
  WeaponBase::OnPhysicsStep();
  const double now = world().time().time();
  if (!_shooting || !(now > _nextShootTime)) return;
  if (currentAmmo <= 0) {
    DropAndDestroy();
    _shooting = false;
    return;
  }
  SpendAmmo();
  float cd = weaponProperty ? weaponProperty->GetShootCooldown(levelWeapon) : 0.2f;
  _nextShootTime = now + cd / AttackSpeed();
  ShootProjectile(point1, 0);
  ShootProjectile(point2, 0);
  FlashMuzzle();
  Recoil(1);
}

void DoubleShootWeaponBase::Equip() {
  WeaponBase::Equip();
  // A hold from before must not make the weapon fire by itself in a new hand.
  _shooting = false;
}

void DoubleShootWeaponBase::UnEquip() {
  WeaponBase::UnEquip();
  _shooting = false;
}

// ---------------------------------------------------------------- charged shot

bool ChargeSingleshotWeaponBase::TryShoot(bool isPress) {
  // A press accepted during a running charge starts nothing and returns false.
  if (WeaponBase::TryShoot(isPress) && !_isShooting) {
    StartRoutine(Charge());
    return true;
  }
  return false;
}

Routine ChargeSingleshotWeaponBase::Charge() {
  _isShooting = true;
  if (chargeSound) chargeSound->Play();
  // The shot leaves from where the muzzle points after the wait, not where it pointed at the
  // press.
  co_await WaitSeconds(chargeTime);
  ShootProjectile(muzzleTransform, 0);
  FlashMuzzle();
  Recoil(1);
  _isShooting = false;
}

}  // namespace rb
