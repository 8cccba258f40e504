/*
 * Holds the match's weapons as references that can go empty when a weapon is destroyed, so each
 * reader checks an entry before using it; clearing destroys what is left.
 */
#include "weapons/Spawners.h"

#include "engine/scene/World.h"
#include "weapons/WeaponBase.h"

namespace rb {

void WeaponSpawnController::OnCreate() {
  if (!weaponSpawnedGroup) weaponSpawnedGroup = &world().CreateObject("Weapons", &transform()).transform();
}

void WeaponSpawnController::StartSpawnWeapon(float delay, float cd) {
  spawnDelay = delay;
  spawnCD = cd;
  spawning = true;
}

void WeaponSpawnController::StopSpawnWeapon() { spawning = false; }

void WeaponSpawnController::DestroyAllWeapon() {
  for (auto& w : weapons_) {
    if (WeaponBase* p = w.Get()) world().Destroy(&p->gameObject());
  }
  weapons_.clear();
}

void WeaponSpawnController::AddToList(WeaponBase* weapon) {
  if (weapon) weapons_.push_back(weapon);
}

void WeaponSpawnController::GetCanPickupWeaponList(std::vector<WeaponBase*>& out) const {
  out.clear();
  for (auto& w : weapons_) {
    // A weapon with a holder is not on offer, nor is one whose destruction has been asked for.
    if (WeaponBase* p = w.Get(); p && !p->shooter && !p->IsDestroyRequested()) out.push_back(p);
  }
}

int WeaponSpawnController::weaponCount() const {
  int n = 0;
  for (auto& w : weapons_) n += static_cast<bool>(w);
  return n;
}

}  // namespace rb
