/*
 * Shaking goes straight through one process-wide event, created the first time either function
 * runs.
 */
#include "fight/CameraShake.h"

namespace rb::camera {

Event<const Vec3&>& ShakeRequests() {
  static Event<const Vec3&> requests;
  return requests;
}

void Shake(const Vec3& direction) { ShakeRequests().Invoke(direction); }

}  // namespace rb::camera
