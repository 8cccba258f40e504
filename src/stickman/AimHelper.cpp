/*
 * Places the aim target from a world point or a joystick and reads the aim back as a direction or
 * a side.
 */
#include "stickman/AimHelper.h"

#include "engine/scene/GameObject.h"

namespace rb {

void AimHelper::TargetAim(const Vec3& p) {
  if (aimTarget && p.IsFinite()) aimTarget->SetPosition(p);
}

void AimHelper::JoystickAim(Vec2 value) {
  if (!aimTarget) return;
  // Pushing the stick right (1, 0) gives the local point (0, 0, -3) at the default accuracy, for
  // which Side returns -1.
  Vec3 v{0, value.y, -value.x};
  aimTarget->SetLocalPosition(v.Length() <= 1e-5f ? Vec3() : v.Normalized() * aimAccuracy);
}

Vec3 AimHelper::Value() const {
  if (!aimTarget) return {};
  Vec3 d = aimTarget->position() - transform().position();
  return d.Length() <= 1e-5f ? Vec3() : d.Normalized();
}

float AimHelper::Side() const { return (aimTarget && aimTarget->localPosition().z < 0) ? -1.0f : 1.0f; }

}  // namespace rb
