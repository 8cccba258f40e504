// Shakes the camera physically: a light body holds the camera and is kicked by jumps,
// shots, punches and explosions, then springs back.
#pragma once

#include "core/Math.h"
#include "core/Singleton.h"

namespace rb {

class CameraShakeController : public Singleton<CameraShakeController> {
 public:
  // The direction's length is the strength of the kick.
  void AddShake(const Vec3& direction);
  int shakeCount() const { return shakes_; }

 private:
  int shakes_ = 0;
};

}  // namespace rb
