// A blast: once, in its first physics step, it pushes everything that can be hit within
// knockBackRadius (harder the closer it is) and damages what lies within damageRadius, by
// a fixed amount plus a fraction of the target's maximum health. It never touches the
// weapon or the stickman that caused it. Made by explosive projectiles, grenades and
// bomb crates; the object lives for _knockbackTill seconds.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace rb {

class CharacterInformation;
class WeaponBase;

class Explosion : public Component {
 public:
  static constexpr float kMaxPushFactor = 5;

  Template particle;  // the look (and sound) of the blast
  LayerMask layers;
  float screenShakeForce = 0.5f;
  float damageRadius = 1;
  float _knockbackTill = 0.2f;
  float knockBackRadius = 2;
  float knockBackStrength = 1000;
  Ref<WeaponBase> shooter;
  Ref<CharacterInformation> attacker;
  float damage = 0;
  float damageMaxHealthPercent = 0;
  double _spawnTime = 0;
  bool canDealDamage = true;

  void Set(CharacterInformation* info, WeaponBase* weapon, float dmg, float maxHealthPercent);
  // Acts on everything in range; only the first call does anything.
  void DealDamage();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
};

}  // namespace rb
