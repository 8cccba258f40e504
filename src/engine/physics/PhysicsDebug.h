// What the physics engine holds, as plain data for drawing it over the scene (the
// developer tools' collider view): every shape where the engine has it, with its layer;
// the contact points of the last step; the joints' two anchors. Nothing here changes the
// physics.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace rb {

struct DebugShape {
  ShapeKind kind = ShapeKind::Box;
  Pose pose;             // the shape's centre and turn in the world
  Vec3 halfExtents;      // Box: half its sides (scaled)
  float radius = 0;      // Sphere and Capsule
  float halfHeight = 0;  // Capsule: from its middle to each cap's centre
  int axis = 1;          // Capsule: the local axis it lies along (0 x, 1 y, 2 z)
  int firstPoint = 0, pointCount = 0;  // ConvexHull: its local points (scaled) in `hullPoints`
  int layer = 0;
  bool trigger = false;
  bool body = false;     // moves with a rigid body (else scenery)
  bool awake = false;    // a body the engine is moving (not asleep)
};

struct DebugJoint {
  Vec3 anchor;           // on the joint's own body
  Vec3 connectedAnchor;  // on the connected body (or the world); apart when stretched
};

struct PhysicsDebugView {
  std::vector<DebugShape> shapes;
  std::vector<Vec3> hullPoints;
  std::vector<ContactPoint> contacts;  // the last step's, triggers' included
  std::vector<DebugJoint> joints;      // the joints the engine has built
};

}  // namespace rb
