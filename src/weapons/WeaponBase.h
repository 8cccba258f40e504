// A gun: a loose physics object that lies in the arena until a stickman picks it up. It
// keeps its ammunition, level and cooldown, keeps its top side up in the holder's hand,
// fires projectiles from its muzzle, kicks the holder back, and can be pushed about and
// frozen, but never broken. The firing modes (FiringModes.h) decide when and how many
// projectiles leave the muzzle; the per-kind numbers come from its WeaponProperty.
#pragma once

#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "fight/DamageTypes.h"

namespace rb {

class AudioSource;
class CharacterInformation;
class CharacterFighting;
class LaserPointer;
class ParticleEffect;
class PlayRandomSound;
class WeaponProperty;

class WeaponBase : public Component, public IDamageable, public IFreezablePlatform {
 public:
  // Upright torque gain and the speed limit of every weapon.
  static constexpr float kUprightTorque = 500;
  static constexpr float kMaxSpeed = 10;
  static constexpr float kMaxAngularVelocity = 15;

  WeaponProperty* weaponProperty = nullptr;
  Rigidbody* rigid = nullptr;
  std::vector<Collider*> cols;
  // The stickman holding it (empty while it lies free) and that stickman's fighting
  // component (kept after a drop).
  Ref<CharacterInformation> shooter;
  Ref<CharacterFighting> owner;
  int currentAmmo = 10;
  int maxAmmo = 10;  // the ammunition of a full weapon at its level
  int levelWeapon = 0;
  double nextShootTime = 0;  // game clock
  Transform* muzzleTransform = nullptr;  // forward axis = firing direction
  AudioSource* equipSound = nullptr;
  Template bulletPrefab;
  ParticleEffect* muzzleFire = nullptr;
  // The shot's bang; it plays with every muzzle flash.
  PlayRandomSound* fireSound = nullptr;
  LaserPointer* laserPointer = nullptr;

  // Sets the level and refills the ammunition for it.
  virtual void SetLevel(int lv);
  virtual void SetProperty();
  // A press (true) or release (false) of the attack control; true when a shot or a fire
  // state was accepted. This base version is the press-fired one: it spends ammunition and
  // starts the cooldown, and the firing mode fires.
  virtual bool TryShoot(bool isPress);
  // (damage, critical) of one projectile: the holder's damage times the weapon's raw
  // multiplier (the level does not enter), times the critical damage on a critical roll.
  virtual std::pair<float, bool> GetDamageThisShot();
  virtual bool CheckCanCrit();
  virtual bool ReadyShooting() const;
  // One projectile from `muzzle`, turned by `angle` degrees in the play plane.
  virtual void ShootProjectile(Transform* muzzle, float angle);
  virtual void Recoil(float forceMultiplier);
  virtual void Equip();
  virtual void UnEquip();
  virtual void PlayEquipSound();
  // Out of ammunition: the holder lets go, and the weapon is gone a second later.
  virtual void DropAndDestroy();
  // The attack of a weapon that fires while it is held: an empty one is thrown away,
  // otherwise `shooting` follows the press for the physics steps to fire on, and `fireState`
  // hears it (a spinning barrel).
  bool HoldTrigger(bool isPress, bool& shooting, Event<bool>& fireState);

  void FlashMuzzle();
  void EnableLaserPointer(bool b);
  // True without a pointer, else whether the pointer shows.
  bool IsLaserEnable() const;
  void LimitVelocity();
  int GetMaxAmmo() const;
  bool isHeld() const { return static_cast<bool>(shooter); }
  // The holder's attack speed multiplier (1 with no holder or no parameters).
  float AttackSpeed() const;

  // Hits only push a weapon.
  bool IsMainUnify() const override { return true; }
  void Impact(CharacterInformation* attacker, const Vec3& force, const Vec3& point) override;
  void Damage(DamageInformation& damageInfo, CharacterInformation* attacker, WeaponBase* weapon, const Vec3& force,
              const Vec3& point) override;
  float GetMaxHp() const override { return 0; }

  void Freeze() override;
  void Unfreeze() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  // The upright torque and the speed limit: every firing mode's physics step runs this first.
  void HoldUpright();
  // Ammunition spent while the player holds it (the report's "emptied" when it hits 0).
  void SpendAmmo();

 private:
  int stepsAlive_ = 0;
  bool emptiedCounted_ = false;
  bool pickupPending_ = false;
  bool destroyScheduled_ = false;
};

}  // namespace rb
