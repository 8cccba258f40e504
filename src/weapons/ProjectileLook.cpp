/*
 * Draws a projectile's flight: the trail is laid anew each frame from the head back along the last
 * direction flown, and StreakSprite builds the streak's vector shape.
 */
#include "weapons/ProjectileLook.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/GameObject.h"

namespace rb {

void ProjectileTrail::OnStart() {
  start_ = transform().position();
  if (body) lastDir_ = body->velocity().Normalized();
  OnFrame();
}

void ProjectileTrail::OnFrame() {
  if (!line) return;
  const Vec3 head = transform().position();
  if (body) {
    Vec3 d = body->velocity().Normalized();
    // A body at rest gives no direction, so the last one stays and the line does not collapse.
    if (d.SqrLength() > 0) lastDir_ = d;
  }
  // With length 1 and 0.3 units flown, the line is 0.3 long.
  const float len = std::min(length, Vec3::Distance(head, start_));
  line->SetPositionCount(2);
  line->SetPosition(0, head);
  line->SetPosition(1, head - lastDir_ * len);
}

namespace weapons {

std::shared_ptr<VectorSprite> StreakSprite(float length, float width, Color color) {
  auto s = std::make_shared<VectorSprite>();
  const float r = width * 0.5f;
  const float l = std::max(length, width);
  // A rounded body with a hotter core towards the head.
  shapes::AddRect(*s, {-l, -r}, {0, r}, color, r);
  Color core = Color::Lerp(color, Color::White(), 0.6f);
  shapes::AddRect(*s, {-l * 0.55f, -r * 0.45f}, {-r * 0.3f, r * 0.45f}, core, r * 0.45f);
  shapes::UpdateBounds(*s);
  return s;
}

}  // namespace weapons
}  // namespace rb
