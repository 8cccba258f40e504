// How a projectile looks in flight: a short bright streak (or a sprite, for rockets and
// grenades) with a fading trail line behind it, on a child object that the projectile
// drops when it stops.
#pragma once

#include <memory>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class LineRenderer;
class Rigidbody;
struct VectorSprite;

// Keeps a trail line from the projectile back along its flight, never behind where it
// was launched.
class ProjectileTrail : public Component {
 public:
  LineRenderer* line = nullptr;
  Rigidbody* body = nullptr;
  float length = 1;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Vec3 start_;
  Vec3 lastDir_;
};

namespace weapons {
// A streak sprite `length` long and `width` wide along +x with its head at the origin.
std::shared_ptr<VectorSprite> StreakSprite(float length, float width, Color color);
}  // namespace weapons

}  // namespace rb
