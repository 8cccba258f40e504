// A platform that travels back and forth between its own place and a target point,
// carrying whoever stands on it.
#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class Rigidbody;

class MovingPlatform : public Component, public IFreezablePlatform {
 public:
  Transform* target = nullptr;  // the end point (read every step, so it may move)
  Rigidbody* mover = nullptr;   // kinematic body that travels
  float time = 2;               // seconds per leg
  float delay = 0;              // seconds at the start before the first leg
  float startTime = 0;
  bool isStart = true;
  float timeFromStart = 0;
  int num = 0;
  float over = 0;
  float percent = 0;
  Vec3 pos;

  Vec3 startPos() const { return transform().position(); }
  Vec3 endPos() const { return target ? target->position() : startPos(); }
  void StartMove();
  void StopMove() { isStart = false; }
  void Freeze() override { StopMove(); }
  void Unfreeze() override { StartMove(); }

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace rb
