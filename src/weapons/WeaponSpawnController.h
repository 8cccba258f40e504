// Drops free weapons into the arena while a wave is fought: every spawnCD seconds it
// clears the still-unclaimed weapons of the previous drop and drops one new weapon at each
// drop point, of a kind and level that grow with the level played. It knows every weapon
// of the match (drops and the weapons the match hands out), tells the enemies which of
// them lie free, and removes them all when the match is cleared.
#pragma once

#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Singleton.h"

namespace rb {

class WeaponBase;

class WeaponSpawnController : public Singleton<WeaponSpawnController> {
 public:
  float spawnDelay = 2;
  float spawnCD = 15;
  // The drop points; unset, the current arena's weapon drop points are used.
  std::vector<Transform*> spawnsPos;
  std::vector<Ref<WeaponBase>> weaponCreated;
  std::vector<Ref<WeaponBase>> previousSpawn;
  Transform* weaponSpawnedGroup = nullptr;  // parent of dropped weapons and their projectiles
  bool canSpawn = false;
  double lastTimeSpawn = 0;
  // The level the drops are chosen for; 0: the level being played (a versus sets its own).
  int dropLevel = 0;
  Event<WeaponBase*> onSpawnWeapon;

  void StartSpawnWeapon(float delay, float cd);
  void StopSpawnWeapon() { canSpawn = false; }
  void AddToList(WeaponBase* weapon);
  void RemoveFromList(WeaponBase* weapon);
  // The registered weapons that still exist and nobody holds, in list order.
  void GetCanPickupWeaponList(std::vector<WeaponBase*>& out) const;
  std::vector<WeaponBase*> GetCanPickupWeaponList() const;
  void DestroyAllWeapon();

  // The drop's weapon level and catalogue range at a level played (from 1).
  static int DropLevelBound(int playingLevel);   // levels are drawn from 0 .. bound - 1
  static int DropMaxPosition(int playingLevel);  // kinds from catalogue positions 1 .. this

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  void Drop();
  void DropPoints(std::vector<Vec3>& out) const;
};

}  // namespace rb
