// A spring pad: whatever lands on it is thrown upwards (along the pad's up), at most
// once every half second.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "fight/DamageTypes.h"

namespace rb {

class AudioSource;

class Spring : public Component, public IFreezablePlatform {
 public:
  AudioSource* hitSound = nullptr;
  float force = 6400;
  Transform* ts = nullptr;  // the part that squashes when it fires
  bool canInteract = true;
  float lastTimeHit = -1000;

  void Freeze() override { canInteract = false; }
  void Unfreeze() override { canInteract = true; }

 protected:
  void OnCollisionBegin(const Collision& c) override;

 private:
  TweenHandle squash_;
};

}  // namespace rb
