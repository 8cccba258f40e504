// PhysicsWorld::CollectDebugView: reads the physics engine's own objects, so the picture
// shows what the engine simulates (compound children, scale and margins included) rather
// than what the components asked for.
#include "engine/physics/PhysicsDebug.h"

#include "engine/physics/BulletGlue.h"
#include "engine/physics/Joint.h"

namespace rb {

namespace {

// Turns one engine shape into entries of the view. `base` is passed by value, so each child of a
// compound starts from the flags of its object and a field set for one child can't leak into the
// next. A compound adds no entry of its own.
void AddShape(const btCollisionShape* shape, const btTransform& at, DebugShape base, PhysicsDebugView& out) {
  if (!shape) return;
  switch (shape->getShapeType()) {
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCompoundShape*>(shape);
      // Child transforms are relative to the compound, so the parent's placement is multiplied in
      // from the left on the way down.
      for (int i = 0; i < c->getNumChildShapes(); ++i) AddShape(c->getChildShape(i), at * c->getChildTransform(i), base, out);
      return;
    }
    case BOX_SHAPE_PROXYTYPE:
      base.kind = ShapeKind::Box;
      base.halfExtents = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      base.kind = ShapeKind::Sphere;
      base.radius = static_cast<float>(static_cast<const btSphereShape*>(shape)->getRadius());
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      base.kind = ShapeKind::Capsule;
      base.radius = static_cast<float>(c->getRadius());
      base.halfHeight = static_cast<float>(c->getHalfHeight());
      base.axis = c->getUpAxis();
      break;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      const auto* h = static_cast<const btConvexHullShape*>(shape);
      base.kind = ShapeKind::ConvexHull;
      // Read before the points are appended: with 8 points already stored, this hull starts at
      // index 8. An index stays valid when the vector grows, where a pointer would not.
      base.firstPoint = static_cast<int>(out.hullPoints.size());
      base.pointCount = h->getNumPoints();
      for (int i = 0; i < h->getNumPoints(); ++i) out.hullPoints.push_back(FromBt(h->getScaledPoint(i)));
      break;
    }
    default:
      return;  // an empty shape (a body with no collider yet) has nothing to draw
  }
  base.pose = FromBt(at);
  out.shapes.push_back(base);
}

}  // namespace

void PhysicsWorld::CollectDebugView(PhysicsDebugView& out) const {
  out.shapes.clear();
  out.hullPoints.clear();
  out.joints.clear();
  // These are the points left by the last DispatchContacts, so they don't change between steps.
  out.contacts.assign(impl_->points.begin(), impl_->points.end());
  const btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject* o = objects[i];
    const BodyProxy* p = ProxyOf(o);
    DebugShape base;
    base.layer = p ? p->layer : 0;
    base.trigger = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    // A trigger riding on a body is held as its own object whose proxy has no body, so it shows as
    // not belonging to one.
    base.body = p && p->body;
    base.awake = base.body && o->isActive();
    AddShape(o->getCollisionShape(), o->getWorldTransform(), base, out);
  }
  for (const Joint* j : joints_) {
    // A joint has no constraint until a step builds it, and a broken one no longer holds anything.
    if (!j->constraint_ || j->broken_) continue;
    out.joints.push_back({j->WorldAnchor(), j->WorldConnectedAnchor()});
  }
}

}  // namespace rb
