// Collision shapes. A collider belongs to the nearest rigid body on its object or an
// ancestor; without one it is static scenery that still follows its transform (so whole
// arenas can slide). Trigger colliders report overlaps and do not push.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace rb {

class Rigidbody;
class PhysicsWorld;
struct BodyProxy;

struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexHull };

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  PhysicsMaterial material;
  Vec3 center;  // local offset of the shape

  virtual ShapeKind kind() const = 0;
  // The rigid body this collider moves with, or null for static scenery.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  // Nearest point of the shape to a world point; the point itself when it is inside.
  Vec3 ClosestPoint(const Vec3& worldPoint) const;

  // Builds the physics engine's shape at the given absolute scale (the caller owns it).
  virtual btCollisionShape* BuildShape(const Vec3& scale) const = 0;
  // A signature of the authored size, to notice edits.
  virtual Vec3 SizeKey() const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;
  void OnLayerChanged() override;
  void OnParentChanged() override;
  // Closest point in the shape's own frame (centred, unscaled axes, scaled sizes).
  virtual Vec3 ClosestLocal(const Vec3& p, const Vec3& scale) const = 0;
  virtual Vec3 HalfExtentsLocal(const Vec3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  void Detach();
  Rigidbody* owner_ = nullptr;               // body it is part of, when attached
  btCollisionObject* staticObject_ = nullptr;  // its own object when static or a trigger
  btCollisionShape* staticShape_ = nullptr;
  BodyProxy* proxy_ = nullptr;
  uint64_t writtenStamp_ = 0;
  Vec3 builtScale_{1, 1, 1};
  Vec3 builtSize_;
  Vec3 builtCenter_;
  bool builtTrigger_ = false;
  bool filterDirty_ = true;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  ShapeKind kind() const override { return ShapeKind::Box; }
  btCollisionShape* BuildShape(const Vec3& scale) const override;
  Vec3 SizeKey() const override { return size; }

 protected:
  Vec3 ClosestLocal(const Vec3& p, const Vec3& scale) const override;
  Vec3 HalfExtentsLocal(const Vec3& scale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeKind kind() const override { return ShapeKind::Sphere; }
  btCollisionShape* BuildShape(const Vec3& scale) const override;
  Vec3 SizeKey() const override { return {radius, 0, 0}; }

 protected:
  Vec3 ClosestLocal(const Vec3& p, const Vec3& scale) const override;
  Vec3 HalfExtentsLocal(const Vec3& scale) const override;
};

// direction: 0 = along local x, 1 = y, 2 = z. height includes both caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ShapeKind kind() const override { return ShapeKind::Capsule; }
  btCollisionShape* BuildShape(const Vec3& scale) const override;
  Vec3 SizeKey() const override { return {radius, height, static_cast<float>(direction)}; }

 protected:
  Vec3 ClosestLocal(const Vec3& p, const Vec3& scale) const override;
  Vec3 HalfExtentsLocal(const Vec3& scale) const override;
};

// A convex solid around the given local points (sloped ground, wedges).
class ConvexHullCollider : public Collider {
 public:
  std::vector<Vec3> points;
  ShapeKind kind() const override { return ShapeKind::ConvexHull; }
  btCollisionShape* BuildShape(const Vec3& scale) const override;
  Vec3 SizeKey() const override;

 protected:
  Vec3 ClosestLocal(const Vec3& p, const Vec3& scale) const override;
  Vec3 HalfExtentsLocal(const Vec3& scale) const override;
};

}  // namespace rb
