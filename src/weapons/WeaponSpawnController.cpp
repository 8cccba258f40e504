/*
 * Drops weapons into the arena at a fixed interval and keeps track of those that can be picked up.
 * StartSpawnWeapon sets the timer, OnPhysicsStep waits for it, and Drop clears the unheld weapons
 * of the last wave before spawning one at each drop point. Two lists do different jobs:
 * weaponCreated holds the tracked weapons, while previousSpawn holds just the latest wave.
 */
#include "weapons/WeaponSpawnController.h"

#include <algorithm>

#include "arena/Map.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "fight/MatchContext.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

namespace rb {

void WeaponSpawnController::OnCreate() {
  if (!weaponSpawnedGroup) weaponSpawnedGroup = &world().CreateObject("Weapons", &transform()).transform();
}

void WeaponSpawnController::StartSpawnWeapon(float delay, float cd) {
  canSpawn = true;
  spawnDelay = delay;
  spawnCD = cd;
  // Back-dates the last drop so that the first comes after `delay` and later ones after `cd`. At
  // time 100 with delay 3 and cd 10 this stores 93, so the first drop is due at 103.
  lastTimeSpawn = world().time().time() - cd + delay;
}

void WeaponSpawnController::AddToList(WeaponBase* weapon) {
  if (!weapon) return;
  for (const Ref<WeaponBase>& r : weaponCreated) {
    if (r.Get() == weapon) return;
  }
  // Entries of weapons that are gone go first, so a long match cannot grow the list.
  std::erase_if(weaponCreated, [](const Ref<WeaponBase>& r) { return !r; });
  weaponCreated.push_back(weapon);
}

void WeaponSpawnController::RemoveFromList(WeaponBase* weapon) {
  std::erase_if(weaponCreated, [weapon](const Ref<WeaponBase>& r) { return r.Get() == weapon; });
}

// Clears and refills the caller's vector, so one buffer can serve repeated queries. Weapons that
// are held or already due for destruction are left out.
void WeaponSpawnController::GetCanPickupWeaponList(std::vector<WeaponBase*>& out) const {
  out.clear();
  for (const Ref<WeaponBase>& r : weaponCreated) {
    WeaponBase* w = r.Get();
    if (w && !w->IsDestroyRequested() && !w->shooter) out.push_back(w);
  }
}

std::vector<WeaponBase*> WeaponSpawnController::GetCanPickupWeaponList() const {
  std::vector<WeaponBase*> out;
  GetCanPickupWeaponList(out);
  return out;
}

void WeaponSpawnController::DestroyAllWeapon() {
  // This loop reaches tracked weapons wherever they are parented, such as those in a fighter's
  // hands; the next one takes whatever else is in the group.
  for (const Ref<WeaponBase>& r : weaponCreated) {
    if (WeaponBase* w = r.Get()) world().Destroy(&w->gameObject());
  }
  if (weaponSpawnedGroup) {
    for (Transform* child : weaponSpawnedGroup->children()) world().Destroy(&child->gameObject());
  }
}

int WeaponSpawnController::DropLevelBound(int playingLevel) {
  // Integer division, then a clamp to 1..9: level 14 gives 1, level 45 gives 3 and level 200 gives
  // 9.
  return std::max(std::min(playingLevel / 15, 9), 1);
}

// Level 1 gives 5 and level 20 gives 15, so higher levels open more of the catalogue.
int WeaponSpawnController::DropMaxPosition(int playingLevel) { return playingLevel / 2 + 5; }

void WeaponSpawnController::OnPhysicsStep() {
  if (!canSpawn) return;
  const double now = world().time().time();
  if (now < lastTimeSpawn + spawnCD) return;
  // Counts the next interval from now, so a late step delays later drops and does not cause
  // several at once.
  lastTimeSpawn = now;
  Drop();
}

void WeaponSpawnController::DropPoints(std::vector<Vec3>& out) const {
  out.clear();
  // Positions set by hand take priority over the map's. If all of them are null the result is
  // empty, with no fallback to the map.
  if (!spawnsPos.empty()) {
    for (Transform* t : spawnsPos) {
      if (t) out.push_back(t->position());
    }
    return;
  }
  const MatchContext* match = MatchContext::Current();
  Map* map = match ? match->CurrentMap() : nullptr;
  if (!map) map = world().FindObjectOfType<Map>();
  if (!map) return;
  for (int i = 0; i < static_cast<int>(map->weaponDropPoints.size()); ++i) out.push_back(map->GetWeaponDropPosition(i));
}

void WeaponSpawnController::Drop() {
  for (const Ref<WeaponBase>& r : previousSpawn) {
    WeaponBase* w = r.Get();
    if (!w || w->shooter) continue;  // somebody holds it: it stays
    RemoveFromList(w);
    world().Destroy(&w->gameObject());
  }
  // Weapons still held are forgotten here too, so later waves leave them alone even after they are
  // let go.
  previousSpawn.clear();

  std::vector<Vec3> points;
  DropPoints(points);
  if (points.empty()) {
    log::Warn("Weapon drop: the arena has no drop points");
    return;
  }
  GameManager* gm = GameManager::gInstance();
  const int level = dropLevel > 0 ? dropLevel : UserData::CurrentPlayingLevel();
  Random& r = Random::Global();
  for (const Vec3& p : points) {
    const int weaponLevel = r.Range(0, DropLevelBound(level));
    WeaponEntry* kind = gm ? gm->GetRandomWeaponSpawn(1, DropMaxPosition(level)) : nullptr;
    if (!kind) {
      log::Warn("Weapon drop: no weapon in catalogue positions 1 to {}", DropMaxPosition(level));
      // The position range is the same for each point, so a failed pick ends the wave and the
      // warning is not repeated.
      return;
    }
    WeaponBase* w = weapons::SpawnWeapon(world(), kind->property.id, nullptr, p, weaponSpawnedGroup, false, weaponLevel);
    if (!w) continue;
    AddToList(w);
    previousSpawn.push_back(w);
    onSpawnWeapon.Invoke(w);
  }
}

}  // namespace rb
