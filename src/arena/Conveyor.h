// Conveyor belts: a kinematic belt surface that carries whatever rests on it along the
// screen, a controller that drives the top and bottom runs of one belt, and the belt's
// six-frame animation with its two turning gears.
#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"
#include "fight/DamageTypes.h"

namespace rb {

class Rigidbody;

class Conveyor : public Component {
 public:
  int direction = 1;
  int selfDirection = 1;
  float speed = 2;
  Rigidbody* rigid = nullptr;
  bool isStart = false;

  void StartConveyor(int dir);
  void StopConveyor();

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;
};

class ConveyorRenderer : public Component {
 public:
  float speed = 2;
  GameObject* bangchuyen1 = nullptr;
  GameObject* bangchuyen2 = nullptr;
  GameObject* bangchuyen3 = nullptr;
  GameObject* bangchuyen4 = nullptr;
  GameObject* bangchuyen5 = nullptr;
  GameObject* bangchuyen6 = nullptr;
  Transform* gear1 = nullptr;
  Transform* gear2 = nullptr;
  bool isStart = false;
  int currentValue = 0;
  float lastTimeSwitch = 0;
  int direction = 1;

  float timeSwitch() const { return speed > 0 ? 1.0f / speed : 1.0f; }
  void StartConveyor(int dir);
  void StopConveyor();

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  GameObject* Frame(int i) const;
  void ShowFrame(int value);
  void KillGears();
  TweenHandle gearTweens_[2];
};

class ConveyorController : public Component, public IFreezablePlatform {
 public:
  Conveyor* _conveyorTop = nullptr;
  Conveyor* _coveyorBot = nullptr;
  ConveyorRenderer* _coveyorRenderer = nullptr;
  int direction = 1;

  void StartConveyor();
  void StopConveyor();
  void Freeze() override { StopConveyor(); }
  void Unfreeze() override { StartConveyor(); }
};

}  // namespace rb
