// The match's weapon drops, crate drops and flying projectiles, as the match driver
// starts, stops and clears them.
#pragma once

#include <vector>

#include "core/Singleton.h"

namespace rb {

class WeaponBase;

class WeaponSpawnController : public Singleton<WeaponSpawnController> {
 public:
  Transform* weaponSpawnedGroup = nullptr;
  float spawnDelay = 0, spawnCD = 10;
  bool spawning = false;

  void StartSpawnWeapon(float delay, float cd);
  void StopSpawnWeapon();
  void DestroyAllWeapon();
  void AddToList(WeaponBase* weapon);
  // Weapons lying free that a stickman could pick up.
  void GetCanPickupWeaponList(std::vector<WeaponBase*>& out) const;
  int weaponCount() const;

 protected:
  void OnCreate() override;

 private:
  std::vector<Ref<WeaponBase>> weapons_;
};

class TNTSpawnerController : public Singleton<TNTSpawnerController> {
 public:
  bool start = false;
  void RandomSpawn() { start = true; }
  void DestroyAllTNT() {}
};

class BulletManager : public Singleton<BulletManager> {
 public:
  void ClearAllBullet() {}
};

}  // namespace rb
