// One arena: its spawn points, weapon drop points, crate drop line, background and
// weather choice, and its pieces; slid in and out between waves by the match driver.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class IFreezablePlatform;

class Map : public Component {
 public:
  int id = 0;
  int styleID = 0;
  int backgroundID = 0;
  // 1 for the gentle arenas of a style, higher for the harder ones.
  int level = 1;
  std::string displayName;
  std::vector<Transform*> spawnPosition;
  // Where dropped weapons appear, and the line along which crates fall (two ends).
  std::vector<Transform*> weaponDropPoints;
  Transform* crateDropStart = nullptr;
  Transform* crateDropEnd = nullptr;
  // Weathers (indices into the WeatherSelector's list) that suit the style; one of them
  // shows when the map starts. Empty keeps whatever weather is showing.
  std::vector<int> weatherIDs;
  // The object the match driver tweens to slide the whole map (the map's root).
  Transform* tweener = nullptr;

  // Spawn point `index` in world space, lowered by 1 (the origin when there is none).
  Vec3 GetSpawnPosition(int index) const;
  // World position of weapon drop point `index` (the origin when there is none).
  Vec3 GetWeaponDropPosition(int index) const;
  // A point on the crate drop line, t from 0 (start) to 1 (end).
  Vec3 GetCrateDropPosition(float t) const;
  void FreezePlatform();
  void UnfreezePlatform();
  // The freezable pieces found so far (empty before the first freeze or release).
  const std::vector<IFreezablePlatform*>& freezablePlatforms() const { return _freezablePlatform; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void CollectFreezables();
  std::vector<IFreezablePlatform*> _freezablePlatform;
  bool collected_ = false;
};

}  // namespace rb
