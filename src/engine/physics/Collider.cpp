/*
 * Works out the geometry of the collision shapes and tells the physics world when a collider
 * changes. Each shape has two sides that must agree: BuildShape makes the Bullet shape, while
 * HalfExtentsLocal and ClosestLocal answer bounds and ClosestPoint without Bullet. Both sides put
 * the absolute scale into the sizes, so the shape's own frame differs from the world by a move and
 * a turn only. BuildShape returns a raw new object that the caller must delete.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletGlue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"


namespace rb {

namespace {
// A mirrored object has a negative scale, which would give negative half extents: (-2, 1, 1)
// becomes (2, 1, 1).
Vec3 AbsScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
}  // namespace

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
  // In the physics engine the body whose shape holds this collider is known; asked often
  // (every contact), so the walk up the hierarchy is for colliders not (yet) in a body.
  if (owner_) return owner_;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

void Collider::OnEnable() { world().physics().ColliderChanged(this); }
void Collider::OnDisable() { world().physics().ColliderChanged(this); }
void Collider::OnDestroyed() { world().physics().ForgetCollider(this); }
void Collider::OnParentChanged() {
  // A disabled collider is skipped here; OnEnable reports it later.
  if (isActiveAndEnabled()) world().physics().ColliderChanged(this);
}
void Collider::OnLayerChanged() {
  if (owner_) owner_->MarkFilterDirty();
  filterDirty_ = true;
}

Vec3 Collider::ClosestPoint(const Vec3& worldPoint) const {
  const Transform& t = transform();
  Vec3 s = AbsScale(t.lossyScale());
  Vec3 c = t.TransformPoint(center);
  Quat r = t.rotation();
  // Takes out position and rotation but not scale, so lengths here are world lengths.
  Vec3 local = r.Inverse() * (worldPoint - c);
  return c + r * ClosestLocal(local, s);
}

Bounds Collider::bounds() const {
  const Transform& t = transform();
  Vec3 s = AbsScale(t.lossyScale());
  Vec3 he = HalfExtentsLocal(s);
  Vec3 c = t.TransformPoint(center);
  Quat r = t.rotation();
  Bounds b;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the signs: i = 5 gives (+x, -y, +z).
    Vec3 corner{(i & 1) ? he.x : -he.x, (i & 2) ? he.y : -he.y, (i & 4) ? he.z : -he.z};
    b.Encapsulate(c + r * corner);
  }
  return b;
}

// ---- box
btCollisionShape* BoxCollider::BuildShape(const Vec3& s) const {
  Vec3 he = Vec3::Scale(size, s) * 0.5f;
  he = {std::max(he.x, 1e-3f), std::max(he.y, 1e-3f), std::max(he.z, 1e-3f)};
  auto* b = new btBoxShape(ToBt(he));
  // Keep the collision margin inside thin boxes.
  float minHe = std::min(he.x, std::min(he.y, he.z));
  // Bullet's default margin is 0.04; a smallest half extent of 0.01 gets 0.005 instead.
  if (minHe < 0.04f) b->setMargin(minHe * 0.5f);
  return b;
}
Vec3 BoxCollider::HalfExtentsLocal(const Vec3& s) const { return Vec3::Scale(size, s) * 0.5f; }
Vec3 BoxCollider::ClosestLocal(const Vec3& p, const Vec3& s) const {
  Vec3 he = HalfExtentsLocal(s);
  return {mathf::Clamp(p.x, -he.x, he.x), mathf::Clamp(p.y, -he.y, he.y), mathf::Clamp(p.z, -he.z, he.z)};
}

// ---- sphere
btCollisionShape* SphereCollider::BuildShape(const Vec3& s) const {
  // Bullet's sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1,
  // 2, 3) gives 1.5.
  float r = radius * std::max(s.x, std::max(s.y, s.z));
  return new btSphereShape(std::max(r, 1e-3f));
}
Vec3 SphereCollider::HalfExtentsLocal(const Vec3& s) const {
  float r = radius * std::max(s.x, std::max(s.y, s.z));
  return {r, r, r};
}
Vec3 SphereCollider::ClosestLocal(const Vec3& p, const Vec3& s) const {
  float r = radius * std::max(s.x, std::max(s.y, s.z));
  float l = p.Length();
  if (l <= r) return p;
  return p * (r / l);
}

// ---- capsule
namespace {
void CapsuleDims(const CapsuleCollider& c, const Vec3& s, float& r, float& halfSeg) {
  int d = std::clamp(c.direction, 0, 2);
  float axisScale = d == 0 ? s.x : (d == 1 ? s.y : s.z);
  float radScale = d == 0 ? std::max(s.y, s.z) : (d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  r = std::max(c.radius * radScale, 1e-3f);
  float h = std::max(c.height * axisScale, 2 * r);
  halfSeg = h * 0.5f - r;
}
}  // namespace

btCollisionShape* CapsuleCollider::BuildShape(const Vec3& s) const {
  float r, hs;
  CapsuleDims(*this, s, r, hs);
  // Bullet's capsule height leaves out the caps, so only the straight part, hs * 2, is passed.
  switch (std::clamp(direction, 0, 2)) {
    case 0: return new btCapsuleShapeX(r, hs * 2);
    case 2: return new btCapsuleShapeZ(r, hs * 2);
    default: return new btCapsuleShape(r, hs * 2);
  }
}
Vec3 CapsuleCollider::HalfExtentsLocal(const Vec3& s) const {
  float r, hs;
  CapsuleDims(*this, s, r, hs);
  Vec3 he{r, r, r};
  he[std::clamp(direction, 0, 2)] = hs + r;
  return he;
}
Vec3 CapsuleCollider::ClosestLocal(const Vec3& p, const Vec3& s) const {
  float r, hs;
  CapsuleDims(*this, s, r, hs);
  int d = std::clamp(direction, 0, 2);
  Vec3 onAxis;
  onAxis[d] = mathf::Clamp(p[d], -hs, hs);
  Vec3 off = p - onAxis;
  float l = off.Length();
  if (l <= r) return p;
  return onAxis + off * (r / l);
}

// ---- convex hull
Vec3 ConvexHullCollider::SizeKey() const {
  // Cheap signature: count and sums of the points.
  Vec3 sum;
  for (const auto& p : points) sum += p;
  // The factor 3.1 keeps x and y apart: sums of 1 and 2 give 7.2, sums of 2 and 1 give 5.1.
  return {static_cast<float>(points.size()), sum.x + sum.y * 3.1f, sum.z};
}
btCollisionShape* ConvexHullCollider::BuildShape(const Vec3& s) const {
  auto* h = new btConvexHullShape();
  // false puts off the bounding box update until recalcLocalAabb, instead of doing one per point.
  for (const auto& p : points) h->addPoint(ToBt(Vec3::Scale(p, s)), false);
  if (points.empty()) h->addPoint(btVector3(0, 0, 0), false);
  h->recalcLocalAabb();
  h->setMargin(0.01f);
  return h;
}
Vec3 ConvexHullCollider::HalfExtentsLocal(const Vec3& s) const {
  Vec3 he;
  for (const auto& p : points) {
    Vec3 q = Vec3::Scale(p, s);
    // The box is symmetric about the centre: points from x = 0 to 2 give a half extent of 2.
    he = Vec3::Max(he, Vec3{std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
  }
  return he;
}
// Hulls are scenery (slopes, wedges); nothing aims at them precisely, so the nearest point
// is approximated: a point within the hull's reach towards it counts as inside, anything
// else is clamped to the hull's box.
Vec3 ConvexHullCollider::ClosestLocal(const Vec3& p, const Vec3& s) const {
  if (points.empty()) return {};
  float reach = 0;
  Vec3 dir = p.Normalized();
  // reach is how far the hull extends in the direction of p. It starts at 0, so a point at the
  // centre counts as inside.
  for (const auto& pt : points) reach = std::max(reach, Vec3::Dot(Vec3::Scale(pt, s), dir));
  if (p.Length() <= reach) return p;
  Vec3 he = HalfExtentsLocal(s);
  return {mathf::Clamp(p.x, -he.x, he.x), mathf::Clamp(p.y, -he.y, he.y), mathf::Clamp(p.z, -he.z, he.z)};
}

}  // namespace rb
