// One arena: its spawn points, background choice and pieces; slid in and out between
// waves by the match driver.
#pragma once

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
  std::vector<Transform*> spawnPosition;
  // The object the match driver tweens to slide the whole map (the map's root).
  Transform* tweener = nullptr;

  // Spawn point `index` in world space, lowered by 1 (the origin when there is none).
  Vec3 GetSpawnPosition(int index) const;
  void FreezePlatform();
  void DeFreezePlatform();

 protected:
  void OnCreate() override;

 private:
  void CollectFreezables();
  std::vector<IFreezablePlatform*> _freezablePlatform;
  bool collected_ = false;
};

}  // namespace rb
