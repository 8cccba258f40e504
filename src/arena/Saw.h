// A spinning saw blade: whatever damageable touches it is cut (at most once per damageCD)
// and flung along the blade's spin.
#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class AudioSource;

class Saw : public Component, public IFreezablePlatform {
 public:
  float damage = 12;
  float torqueHit = 2400;
  Transform* rotator = nullptr;
  int rotateSide = 1;        // +1 spins counter-clockwise on screen, -1 clockwise
  float rotateSpeed = 360;   // degrees per second
  AudioSource* hitSound = nullptr;
  float damageCD = 0.1f;
  float lastTimeDealDamage = -1000;
  bool start = true;

  void Freeze() override { start = false; }
  void Unfreeze() override { start = true; }
  // One cut from a contact (the cooldown and the target are checked here).
  void slice(const Collision& collision);
  // The push a contact whose normal (from the other object towards the saw) is n gets:
  // along the blade's edge, in the direction it spins.
  Vec3 PushFor(const Vec3& n) const;

 protected:
  void OnFrame() override;
  void OnCollisionBegin(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override { slice(c); }
};

}  // namespace rb
