#include "arena/CameraShakeController.h"

namespace rb {

void CameraShakeController::AddShake(const Vec3& direction) {
  (void)direction;
  ++shakes_;
}

}  // namespace rb
