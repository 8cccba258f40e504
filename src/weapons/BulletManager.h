// A scene-wide list of projectiles that the match can clear. Projectiles are not listed
// when they are made; only AddToList puts one here (the match's projectiles go with the
// weapon group, see WeaponSpawnController::DestroyAllWeapon).
#pragma once

#include <vector>

#include "engine/scene/Singleton.h"

namespace rb {

class Bullet;

class BulletManager : public Singleton<BulletManager> {
 public:
  std::vector<Ref<Bullet>> bullets;

  void AddToList(Bullet* b);
  // Destroys every listed projectile that still exists; the list is kept.
  void ClearAllBullet();
};

}  // namespace rb
