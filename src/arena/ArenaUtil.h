// Small helpers shared by the arena's pieces: finding what a hit can reach, facing the
// camera, and the screen's shape.
#pragma once

#include "core/Math.h"
#include "engine/render/View2D.h"

namespace rb {
class Collider;
class GameObject;
class IDamageable;
class CharacterPart;
class PhysicsWorld;
}  // namespace rb

namespace rb::arena {

// Flat pieces face the camera: yawed so their local x runs along the screen (to the
// right), then turned counter-clockwise on screen by `angleDeg`.
Quat Flat(float angleDeg = 0);
// A point of a layout (screen x to the right, y up) in the play plane.
inline Vec3 PlanePoint(Vec2 p) { return {0, p.y, -p.x}; }

// What a hit on this collider reaches: an IDamageable on its rigid body's object, else on
// the collider's own object or one of its parents. Null when there is none.
IDamageable* FindDamageable(const Collider* c);
IDamageable* FindDamageable(GameObject* go);
// The body part behind a damageable, if it is one.
CharacterPart* AsBodyPart(IDamageable* d);

// Whether a point lies inside the arena's solid scenery: a fixed piece, a border, or a
// moving platform (not a trigger, a fighter, a weapon or a crate lying about).
bool InsideScenery(const PhysicsWorld& physics, const Vec3& point);

// Pixel size of the screen being drawn: the render device's frame, else the main
// camera's last screen, else 1280 x 720.
Vec2 ScreenPixels();
inline float ScreenAspect() {
  Vec2 s = ScreenPixels();
  return s.y > 0 ? s.x / s.y : 16.0f / 9.0f;
}
// What the main camera shows of the play plane on the screen now; false with no camera.
bool CameraView(WorldRect& out);

}  // namespace rb::arena
