#include "arena/Map.h"

#include "engine/scene/GameObject.h"
#include "stickman/DamageTypes.h"

namespace rb {

void Map::OnCreate() {
  if (!tweener) tweener = &transform();
}

Vec3 Map::GetSpawnPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(spawnPosition.size()) || !spawnPosition[index]) return {};
  return spawnPosition[index]->position() - Vec3(0, 1, 0);
}

void Map::CollectFreezables() {
  if (collected_) return;
  collected_ = true;
  std::vector<Component*> all;
  gameObject().GetComponentsInChildren<Component>(all, true);
  for (Component* c : all) {
    if (auto* f = dynamic_cast<IFreezablePlatform*>(c)) _freezablePlatform.push_back(f);
  }
}

void Map::FreezePlatform() {
  CollectFreezables();
  for (IFreezablePlatform* f : _freezablePlatform) f->Freeze();
}

void Map::DeFreezePlatform() {
  CollectFreezables();
  for (IFreezablePlatform* f : _freezablePlatform) f->DeFreeze();
}

}  // namespace rb
