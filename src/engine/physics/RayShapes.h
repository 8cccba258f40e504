// Rays against the shapes the game builds (boxes, spheres, capsules, and compounds of
// them) in closed form. The physics engine's general ray test runs an iterative convex cast
// for each shape the ray's box passes; lasers sweep the whole arena every frame, so that was
// most of the time a laser cost.
#pragma once

#include <btBulletCollisionCommon.h>

namespace rb::rayshapes {

enum class Outcome {
  Unsupported,  // not a shape solved here (or the ray starts inside it): ask the engine
  Miss,
  Hit,
};

struct Result {
  Outcome outcome = Outcome::Miss;
  float fraction = 1.0f;  // along from -> to
  btVector3 normal{0, 0, 0};  // world space, unit length, facing the ray's start
  int child = -1;  // the compound's child that was hit, -1 for a single shape
};

// The nearest hit of the segment from -> to (world space) on the shape placed at `pose`,
// with a fraction below `maxFraction`.
Result Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
            float maxFraction = 1.0f);

// The engine's world ray test with the closed forms above where they apply; the callback
// sees the same results (fractions, world normals, compound child as the triangle index).
void RayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

}  // namespace rb::rayshapes
