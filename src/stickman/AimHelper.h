// Where a stickman aims: a target point (its local position is the aim vector) and the
// point from which a held weapon is positioned.
#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class AimHelper : public Component {
 public:
  Transform* aimTarget = nullptr;
  Transform* aimPosition = nullptr;
  float aimAccuracy = 3;

  void TargetAim(const Vec3& targetPosition);
  void JoystickAim(Vec2 value);
  // Unit vector from this object to the aim target; zero when they (nearly) coincide.
  Vec3 Value() const;
  // The way the stickman aims along the screen: +1 towards +z, -1 towards -z.
  float Side() const;
};

}  // namespace rb
