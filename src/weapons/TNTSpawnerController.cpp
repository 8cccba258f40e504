/*
 * Runs a wave's crate drops on the game clock: RandomSpawn draws whether crates fall and of which
 * kind, the physics step then calls SpawnTNT whenever spawnCD has passed, and the crates made are
 * remembered so that DestroyAllTNT can clear them.
 */
#include "weapons/TNTSpawnerController.h"

#include "arena/Map.h"
#include "core/Random.h"
#include "fight/MatchContext.h"
#include "weapons/BombCrate.h"
#include "weapons/ExplosiveFactory.h"

namespace rb {

void TNTSpawnerController::OnCreate() {
  if (!bombNormal) bombNormal = weapons::CrateTemplate(false);
  if (!bombAutoExplode) bombAutoExplode = weapons::CrateTemplate(true);
}

void TNTSpawnerController::RandomSpawn() {
  Random& r = Random::Global();
  if (!(r.Value() < rate)) return;
  start = true;
  autoExplode = r.Value() < 0.5f;
  // Set so that the first drop comes spawnDelay from now: at time 100 with delay 5 and spawnCD 4
  // this is 101, so crates fall at about 105, 109 and so on.
  lastTimeSpawn = world().time().time() - spawnCD + spawnDelay;
}

void TNTSpawnerController::OnPhysicsStep() {
  if (!start) return;
  const double now = world().time().time();
  if (now >= lastTimeSpawn + spawnCD) {
    lastTimeSpawn = now;
    SpawnTNT();
  }
}

Vec3 TNTSpawnerController::DropPoint(float t) const {
  // Both ends must be set for the line between them to be used; with neither these nor a map,
  // crates fall from 8 units above this object.
  if (minSpawn && maxSpawn) return minSpawn->position() + (maxSpawn->position() - minSpawn->position()) * t;
  const MatchContext* match = MatchContext::Current();
  if (Map* m = match ? match->CurrentMap() : nullptr) return m->GetCrateDropPosition(t);
  if (Map* m = world().FindObjectOfType<Map>()) return m->GetCrateDropPosition(t);
  return transform().position() + Vec3(0, 8, 0);
}

void TNTSpawnerController::SpawnTNT() {
  const Template& t = autoExplode ? bombAutoExplode : bombNormal;
  const float draw = Random::Global().Value();
  if (!t) return;
  GameObject& g = world().Instantiate(t, DropPoint(draw), Quat::Identity(), &transform());
  if (BombCrate* c = g.GetComponent<BombCrate>()) createdBomb.push_back(c);
}

void TNTSpawnerController::DestroyAllTNT() {
  for (const Ref<BombCrate>& r : createdBomb) {
    if (BombCrate* c = r.Get()) world().Destroy(&c->gameObject());
  }
  createdBomb = {};
}

}  // namespace rb
