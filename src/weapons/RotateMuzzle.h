// A barrel that spins while the fire button is held (the minigun's), and the marker of a
// rocket's body.
#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace rb {

class RifleWeaponBase;

class RotateMuzzle : public Component {
 public:
  float _rotateSpeed = 720;  // degrees per second
  RifleWeaponBase* rifleWeaponBase = nullptr;
  bool rotate = false;

  void SetRotate(bool b) { rotate = b; }

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  Event<bool>::Id subscription_ = 0;
  Ref<RifleWeaponBase> subscribedTo_;
};

// Marks an object as a rocket; it does nothing.
class Rocket : public Component {};

}  // namespace rb
