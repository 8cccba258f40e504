// Platforms that give way: touched by a fighter or a bullet, they drop 0.8 s later and
// fall under gravity. UnstablePlatform is armed only while a wave is fought (the map
// releases it); UnstablePlatf arms itself whenever it is enabled.
#pragma once

#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class Rigidbody;

class FallingPlatformBase : public Component {
 public:
  // True while no drop may be scheduled (disarmed, or a drop is already on its way).
  bool tryingToDrop = true;
  Rigidbody* body = nullptr;
  static constexpr float kDropDelay = 0.8f;

  // A bullet hit the platform (bullets that fly by ray casts report it here).
  void OnBulletHit() { TryDrop(); }
  bool hasDropped() const { return dropped_; }

 protected:
  void OnCreate() override;
  void OnCollisionBegin(const Collision& c) override;
  void TryDrop();

 private:
  Routine Drop();
  bool dropped_ = false;
};

class UnstablePlatform : public FallingPlatformBase, public IFreezablePlatform {
 public:
  void Freeze() override { tryingToDrop = true; }
  void Unfreeze() override { tryingToDrop = false; }
};

class UnstablePlatf : public FallingPlatformBase {
 protected:
  void OnEnable() override;
};

}  // namespace rb
