// When and how many projectiles leave the muzzle.
//
//   RifleWeaponBase             automatic: fires while the attack is held, one projectile
//                               per shot (SingleshotWeaponBase is the same with slower numbers)
//   BurstshotWeaponBase         each shot is a burst of brustCount projectiles for one unit
//   MultishotSpreadWeaponBase   each shot is a fan of shootCount projectiles for one unit
//   DoubleShootWeaponBase       automatic, one projectile from each of two muzzles per unit
//   ChargeSingleshotWeaponBase  each accepted press charges, then fires one projectile
//
// The automatic cooldown shrinks with the weapon level (0.97 per level); the press-fired
// one of WeaponBase::TryShoot does not.
#pragma once

#include "core/Event.h"
#include "weapons/WeaponBase.h"

namespace rb {

class RifleWeaponBase : public WeaponBase {
 public:
  double _nextShootTime = 0;  // game clock
  bool _shooting = false;     // the attack is held
  Event<bool> onFire;         // the fire state, for a spinning barrel

  bool TryShoot(bool isPress) override;
  void Equip() override;
  void UnEquip() override;
  virtual void Shoot();
  // Seconds between automatic shots at this level and the holder's attack speed.
  float AutoCooldown() const;

 protected:
  void OnPhysicsStep() override;
  void StopFiring();
};

class SingleshotWeaponBase : public RifleWeaponBase {};

class BurstshotWeaponBase : public RifleWeaponBase {
 public:
  int brustCount = 3;
  float delayBetweenBurst = 0.05f;
  void Shoot() override;

 private:
  Routine Burst();
};

class MultishotSpreadWeaponBase : public RifleWeaponBase {
 public:
  int shootCount = 3;
  float angleSpread = 10;  // degrees between neighbouring projectiles
  float angle = 0;         // degrees added to every projectile
  void Shoot() override;
  // The k-th projectile's angle: angle + angleSpread * (k - shootCount / 2), the half
  // taken exactly (3 at 10 degrees fan out at -15, -5 and +5).
  static float ShotAngle(int k, int shootCount, float angleSpread, float angle);
};

class DoubleShootWeaponBase : public WeaponBase {
 public:
  Transform* point1 = nullptr;
  Transform* point2 = nullptr;
  double _nextShootTime = 0;
  bool _shooting = false;
  Event<bool> onFire;

  bool TryShoot(bool isPress) override;
  void Equip() override;
  void UnEquip() override;

 protected:
  void OnPhysicsStep() override;
};

class ChargeSingleshotWeaponBase : public WeaponBase {
 public:
  float chargeTime = 0.5f;
  AudioSource* chargeSound = nullptr;
  bool _isShooting = false;  // a charge is running

  bool TryShoot(bool isPress) override;

 private:
  Routine Charge();
};

}  // namespace rb
