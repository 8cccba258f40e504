// Shakes the camera physically: the camera rides a light rigid body held at its rest
// place by a spring (CameraAnchor); jumps, shots, punches and explosions kick the body
// (camera::Shake), and a strong rotational spring turns it back to face the fight.
#pragma once

#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Singleton.h"

namespace rb {

class Rigidbody;

class CameraShakeController : public Singleton<CameraShakeController> {
 public:
  // While this object is visible (the menu's background fight), shakes are ignored.
  GameObject* menuVisualEffect = nullptr;
  // So are they while any of these shows (the shop's preview stage): what fires there is
  // no fight of the scene's.
  std::vector<GameObject*> stillWhileShown;
  float shakeMultiply = 1;
  Rigidbody* rig = nullptr;

  // The direction's length is the strength of the kick; its depth part is dropped.
  void AddShake(const Vec3& direction);
  int shakeCount() const { return shakes_; }

 protected:
  bool OnRegister() override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  Rigidbody* Rig();
  int shakes_ = 0;
  EventSubscription<const Vec3&> kicks_;  // the fight's camera::Shake calls, while this is the camera
};

// Pulls its rigid body back to where it rested when it first ran: a damped spring on
// the position (the physics joints have no soft linear limit to do it).
class CameraAnchor : public Component {
 public:
  float spring = 150;  // 1/s^2: pull per unit of distance
  float damper = 12;   // 1/s
  Vec3 rest;
  // True once `rest` has been taken from where the body first ran.
  bool started() const { return started_; }

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  Rigidbody* body_ = nullptr;
  bool started_ = false;
};

// Builds the match camera: an orthographic camera on a shake body held by its anchor,
// showing the rectangle it sees from `position` on a 16:9 screen (half height `baseSize`)
// whole on any screen shape (FitArenaCamera).
class Camera;
Camera& BuildShakingCamera(World& world, const Vec3& position, float baseSize);

}  // namespace rb
