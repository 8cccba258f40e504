// Drops bomb crates into the arena during a wave: when the wave starts, a draw decides
// whether this wave has crates at all and whether they are all fused or all unfused; then
// a crate falls every spawnCD seconds somewhere along the drop line above the arena.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"

namespace rb {

class BombCrate;

class TNTSpawnerController : public Singleton<TNTSpawnerController> {
 public:
  Template bombNormal;
  Template bombAutoExplode;
  std::vector<Transform*> spawnsPos;  // not read
  float rate = 0.4f;
  float spawnDelay = 5;
  float spawnCD = 4;
  std::vector<Ref<BombCrate>> createdBomb;
  bool start = false;
  bool autoExplode = false;
  double lastTimeSpawn = 0;
  // The ends of the drop line; unset, the current arena's crate line is used.
  Transform* minSpawn = nullptr;
  Transform* maxSpawn = nullptr;

  void RandomSpawn();
  void StopSpawn() { start = false; }
  void SpawnTNT();
  void DestroyAllTNT();
  // Where a crate falls for a draw t in [0, 1].
  Vec3 DropPoint(float t) const;

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
};

}  // namespace rb
