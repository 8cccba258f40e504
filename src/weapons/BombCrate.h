// An explosive crate. Anything that hits it (a projectile, a punch, another blast) sets it
// off; a fused one also goes off by itself a little after it was made. Its blast has no
// cause: it takes a fraction of every caught stickman's maximum health, the one who set
// it off included, and sets off the crates around it.
#pragma once

#include <limits>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "fight/DamageTypes.h"

namespace rb {

class SpriteRenderer;

class BombCrate : public Component, public IDamageable {
 public:
  Template explosion;
  float damage = 0;  // not used by the blast
  float damageMaxHealthPercent = 0.4f;
  bool autoFuse = false;  // "auto": it has a fuse
  float explodeAfter = 3;  // fuse seconds (varied by +-10 % when made)
  double timeSpawn = std::numeric_limits<float>::max();
  bool exploded = false;

  void Blow();

  bool IsMainUnify() const override { return true; }
  void Impact(CharacterInformation*, const Vec3&, const Vec3&) override {}
  void Damage(DamageInformation&, CharacterInformation*, WeaponBase*, const Vec3&, const Vec3&) override { Blow(); }
  float GetMaxHp() const override { return 0; }

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
};

// The fuse light of a fused crate: blinks faster as the blast comes nearer.
class FuseBlink : public Component {
 public:
  BombCrate* crate = nullptr;
  SpriteRenderer* light = nullptr;

 protected:
  void OnFrame() override;
};

}  // namespace rb
