// A weapon that a stickman holds and fires. The fight issue builds the firing modes on
// top of this base; here is what the stickman and the match need of any weapon.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "stickman/DamageTypes.h"

namespace rb {

class CharacterInformation;
class CharacterFighting;
class WeaponProperty;

class WeaponBase : public Component, public IFreezablePlatform {
 public:
  Ref<CharacterInformation> shooter;
  CharacterFighting* owner = nullptr;
  Rigidbody* rigid = nullptr;
  std::vector<Collider*> cols;
  int currentAmmo = 10;
  int maxAmmo = 10;
  int levelWeapon = 0;
  WeaponProperty* weaponProperty = nullptr;

  virtual void Equip() {}
  virtual void UnEquip() {}
  // A press or release of the attack control; true when it fired (or started firing).
  virtual bool TryShoot(bool isPress) { (void)isPress; return false; }
  virtual void SetLevel(int level) { levelWeapon = level; }
  void Freeze() override;
  void DeFreeze() override;

 protected:
  void OnCreate() override;
};

}  // namespace rb
