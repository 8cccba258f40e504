#include "weapons/BulletManager.h"

#include <algorithm>

#include "weapons/Bullet.h"

namespace rb {

void BulletManager::AddToList(Bullet* b) {
  // Entries whose projectile is gone are dropped here, so the list cannot grow without end.
  std::erase_if(bullets, [](const Ref<Bullet>& r) { return !r; });
  bullets.push_back(b);
}

void BulletManager::ClearAllBullet() {
  for (const Ref<Bullet>& r : bullets) {
    if (Bullet* b = r.Get()) world().Destroy(&b->gameObject());
  }
}

}  // namespace rb
