/*
 * Intersects a segment with boxes, spheres and capsules by solving for the entry point directly in
 * the shape's own frame. RayTest builds a Traversal, whose process the broadphase calls for
 * candidate objects; CastConvex brings the ray into the shape's frame, picks the solver and turns
 * the normal back to world space, and Report hands the hit to the callback. Unsupported sends an
 * object to the engine's own test, while Cast, which has no callback, returns it to the caller.
 * Directions stay unnormalised, so a solved t is already the fraction from start to end.
 */
#include "engine/physics/RayShapes.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rb::rayshapes {

namespace {

// Compared with one component of d in CastBox but with squared lengths in EnterSphere and
// CastCapsule, where it means a length of 1e-6.
constexpr btScalar kParallel = btScalar(1e-12);

Result Unsupported() { return Result{Outcome::Unsupported}; }
Result Miss() { return Result{Outcome::Miss}; }

// Slabs of a box centred on the origin, in its own frame.
Result CastBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar maxFraction) {
  // With starts inside or on the surface handed over here, a negative entry further down can only
  // mean that the box lies behind the ray.
  if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z()) {
    return Unsupported();
  }
  // The ray is inside the box from the latest slab entry to the earliest slab exit. With half 1, o
  // (-3,0,0) and d (4,0,0), x gives t1 = 0.5 and t2 = 1 while y and z are skipped as parallel, so
  // the hit is at 0.5 with normal (-1,0,0).
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Dividing by a near-zero component is avoided: such a ray stays either outside this slab for
    // good or inside it, where it puts no limit on the interval.
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(o[i]) > half[i]) return Miss();
      continue;
    }
    btScalar t1 = (-half[i] - o[i]) / d[i];
    btScalar t2 = (half[i] - o[i]) / d[i];
    btScalar s = -1;  // entering through the face at -half
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The comparison is strict, so a ray entering two slabs at once, at an edge, takes its normal
    // from the lower axis.
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
  }
  // No axis is set when all components of d count as parallel, as for a zero-length ray. An entry
  // after the exit means the slabs are never all occupied at once.
  if (axis < 0 || enter > leave || enter < 0 || enter >= maxFraction) return Miss();
  Result r{Outcome::Hit, static_cast<float>(enter)};
  r.normal = btVector3(0, 0, 0);
  r.normal[axis] = side;
  return r;
}

// First entry of the ray into a sphere of radius r at c, or a negative number.
btScalar EnterSphere(const btVector3& c, btScalar radius, const btVector3& o, const btVector3& d) {
  // Solves a*t*t + 2*b*t + k = 0; b is half the usual linear term, which removes the factors 2 and
  // 4. For radius 1 at the origin, o (-3,0,0) and d (4,0,0): a = 16, b = -12, k = 8, disc = 16, t
  // = (12 - 4) / 16 = 0.5.
  const btVector3 m = o - c;
  const btScalar a = d.length2();
  const btScalar b = m.dot(d);
  const btScalar k = m.length2() - radius * radius;
  if (a < kParallel) return -1;
  const btScalar disc = b * b - a * k;
  if (disc < 0) return -1;
  // The smaller root is the entry. It is negative for a sphere behind the start or around it,
  // which callers treat as no hit.
  return (-b - std::sqrt(disc)) / a;
}

Result CastSphere(btScalar radius, const btVector3& o, const btVector3& d, btScalar maxFraction) {
  if (o.length2() <= radius * radius) return Unsupported();
  const btScalar t = EnterSphere(btVector3(0, 0, 0), radius, o, d);
  if (t < 0 || t >= maxFraction) return Miss();
  Result r{Outcome::Hit, static_cast<float>(t)};
  r.normal = (o + d * t).normalized();
  return r;
}

// A capsule along `up` (0, 1, 2) in its own frame: the first entry into the union of its
// side and its two end spheres is the earliest first entry into any of them.
Result CastCapsule(int up, btScalar radius, btScalar halfHeight, const btVector3& o, const btVector3& d,
                   btScalar maxFraction) {
  btVector3 axis(0, 0, 0);
  axis[up] = 1;
  // Clamping gives the nearest point on the core segment, and the start is inside the capsule when
  // it is within the radius of that point.
  const btScalar along = btClamped(o[up], -halfHeight, halfHeight);
  if ((o - axis * along).length2() <= radius * radius) return Unsupported();
  btScalar best = -1;
  btVector3 normal(0, 0, 0);
  // The side.
  btVector3 op = o, dp = d;
  // Without the component along the axis, the side becomes a circle in a plane, solved as in
  // EnterSphere.
  op[up] = 0;
  dp[up] = 0;
  const btScalar a = dp.length2();
  // A ray along the axis cannot enter through the side, so just the ends are tried.
  if (a > kParallel) {
    const btScalar b = op.dot(dp);
    const btScalar k = op.length2() - radius * radius;
    const btScalar disc = b * b - a * k;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      // Entries beyond the straight part are left to the end spheres. The cylinder's flat ends
      // need no test, because a ray crossing one is already inside an end sphere.
      if (t >= 0 && std::fabs(o[up] + d[up] * t) <= halfHeight) {
        best = t;
        normal = (op + dp * t) / radius;
      }
    }
  }
  // The ends.
  for (btScalar s : {btScalar(-1), btScalar(1)}) {
    const btVector3 c = axis * (s * halfHeight);
    const btScalar t = EnterSphere(c, radius, o, d);
    if (t >= 0 && (best < 0 || t < best)) {
      best = t;
      normal = (o + d * t - c) / radius;
    }
  }
  if (best < 0 || best >= maxFraction) return Miss();
  Result r{Outcome::Hit, static_cast<float>(best)};
  r.normal = normal.normalized();
  return r;
}

Result CastConvex(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar maxFraction) {
  // The pose is rigid, so lengths along the ray keep their ratio and the local fraction is valid
  // in world space too.
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - o;
  Result r;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // Bullet keeps box extents shrunk by the collision margin; this getter adds it back to give
      // the full box.
      r = CastBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, maxFraction);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      r = CastSphere(static_cast<const btSphereShape&>(shape).getRadius(), o, d, maxFraction);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      r = CastCapsule(c.getUpAxis(), c.getRadius(), c.getHalfHeight(), o, d, maxFraction);
      break;
    }
    default:
      return Unsupported();
  }
  if (r.outcome == Outcome::Hit) r.normal = (pose.getBasis() * r.normal).normalized();
  return r;
}

// Keep these types in step with the switch in CastConvex: process and CastChildren ask here first,
// so a solver added there alone would not be reached through them. A compound inside a compound is
// not solvable.
bool Solvable(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
      return true;
    default:
      return false;
  }
}

// The hits of a compound's children, in child order, each nearer than what the callback
// holds when it is its turn; false when a child has to go to the engine.
bool CastChildren(const btCompoundShape& compound, const btTransform& pose, const btVector3& from,
                  const btVector3& to, btScalar maxFraction, std::vector<Result>& hits) {
  // After a false return the list may hold hits of earlier children and must not be used.
  hits.clear();
  const int n = compound.getNumChildShapes();
  for (int i = 0; i < n; ++i) {
    const btCollisionShape* child = compound.getChildShape(i);
    if (!child || !Solvable(*child)) return false;
    Result r = CastConvex(*child, pose * compound.getChildTransform(i), from, to, maxFraction);
    if (r.outcome == Outcome::Unsupported) return false;
    if (r.outcome == Outcome::Hit) {
      r.child = i;
      hits.push_back(r);
    }
  }
  return true;
}

// Holds one ray for the length of a broadphase walk. childHits is a member so that its storage is
// reused from one compound to the next.
struct Traversal : btBroadphaseRayCallback {
  const btVector3 from, to;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& callback;
  std::vector<Result> childHits;

  Traversal(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& cb)
      : from(f), to(t), callback(cb) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    // The broadphase measures its box tests along a unit direction, so m_lambda_max is the ray's
    // length in world units, unlike the 0 to 1 fractions used elsewhere. A ray from the origin to
    // (0,0,5) gets 5.
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  void Report(const btCollisionObject* object, const Result& r) {
    // Checked again for each hit because a callback may shorten its fraction between reports: with
    // a closest-hit callback, children at 0.6, 0.4 and 0.5 report the first two and drop the
    // third.
    if (!(r.fraction < callback.m_closestHitFraction)) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = r.child;
    btCollisionWorld::LocalRayResult local(object, r.child >= 0 ? &info : nullptr, r.normal, r.fraction);
    // True tells the callback that the normal is already in world space. The shape info lives on
    // this stack frame, so it must be read during the call.
    callback.addSingleResult(local, true);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (callback.m_closestHitFraction == btScalar(0)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!callback.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto& compound = *static_cast<const btCompoundShape*>(shape);
      // Children are collected before the first report; otherwise a late unsupported child would
      // send the whole compound to the engine after some hits had already been delivered.
      if (CastChildren(compound, pose, from, to, callback.m_closestHitFraction, childHits)) {
        for (const Result& r : childHits) Report(object, r);
        return true;
      }
    } else if (Solvable(*shape)) {
      const Result r = CastConvex(*shape, pose, from, to, callback.m_closestHitFraction);
      if (r.outcome == Outcome::Hit) Report(object, r);
      if (r.outcome != Outcome::Unsupported) return true;
    }
    // Reached by other shape types and by rays that start inside a solved shape.
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, pose, callback);
    return true;
  }
};

}  // namespace

Result Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
            float maxFraction) {
  // One unsupported child makes the whole compound Unsupported, even if other children were hit,
  // since the nearest hit would be uncertain.
  if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    std::vector<Result> hits;
    if (!CastChildren(static_cast<const btCompoundShape&>(shape), pose, from, to, maxFraction, hits)) {
      return Unsupported();
    }
    Result best = Miss();
    for (const Result& r : hits) {
      // The outcome check admits the first hit even when maxFraction is above 1 and the hit lies
      // past the default fraction of 1. Equal fractions keep the lower child index.
      if (best.outcome != Outcome::Hit || r.fraction < best.fraction) best = r;
    }
    return best;
  }
  return CastConvex(shape, pose, from, to, maxFraction);
}

// The zero box corners passed to the broadphase give the ray no thickness.
void RayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  Traversal traversal(from, to, callback);
  // The broadphase walk changes nothing in the world; the engine's own ray test is const
  // for the same reason.
  const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, traversal, btVector3(0, 0, 0),
                                                                 btVector3(0, 0, 0));
}

}  // namespace rb::rayshapes
