// A rigid body driven by the physics engine. Its object's transform follows it after
// every physics step; moving the transform from game code teleports the body.
//
// Authored settings are plain fields; changes reach the physics engine at the next
// physics step. Forces are collected and applied at the next step:
//   Force          dv = F * dt / m      (also at a world point, and as torque with the inertia)
//   Acceleration   dv = a * dt          (mass ignored; torque: dw = t * dt)
//   Impulse        dv = J / m
//   VelocityChange dv = v               (mass ignored; torque: dw = t)
// Drag: v <- v / (1 + drag * dt) every step (angular drag likewise); |w| is clamped to
// maxAngularVelocity.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace rb {

class Collider;
class PhysicsWorld;
struct BodyProxy;

enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };
enum class CollisionDetection : uint8_t { Discrete, Continuous };

// Axes a body may not move along or turn about.
enum RigidbodyConstraints : uint8_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.0f;  // rad/s
  // Speed limit in units/s (negative: none). Keeps light parts hit by a huge push from
  // leaving the world in a single step.
  float maxLinearVelocity = -1;
  bool useGravity = true;
  bool isKinematic = false;
  CollisionDetection collisionDetection = CollisionDetection::Discrete;
  uint8_t constraints = kFreezeNone;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // Placement of the body (equals its object's transform after a step).
  Vec3 position() const;
  Quat rotation() const;
  Vec3 worldCenterOfMass() const { return position(); }
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& f, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& t, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: move there during the next step, so that bodies resting on it are
  // carried with the matching velocity. A dynamic body is teleported.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void WakeUp();
  bool IsSleeping() const;
  // The velocity changes collected for the next step (for tests and probes).
  Vec3 pendingVelocityChange() const { return pendingDv_; }
  Vec3 pendingAngularVelocityChange() const { return pendingDw_; }

  // Marks the collision shape for rebuilding (a collider was added, removed, resized).
  void MarkShapeDirty() { shapeDirty_ = true; }
  void MarkFilterDirty() { filterDirty_ = true; }
  btRigidBody* native() const { return body_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;
  void OnLayerChanged() override { filterDirty_ = true; }

 private:
  friend class PhysicsWorld;
  void CollectColliders(std::vector<Collider*>& out) const;
  Vec3 InvInertiaTimes(const Vec3& torque) const;

  PhysicsWorld* physics_ = nullptr;
  btRigidBody* body_ = nullptr;
  btCollisionShape* shape_ = nullptr;  // owned: a single collider's shape or a compound
  btCompoundShape* compound_ = nullptr;
  BodyProxy* proxy_ = nullptr;
  std::vector<Collider*> shapeColliders_;  // compound child i -> collider
  bool inWorld_ = false;
  bool shapeDirty_ = true;
  bool filterDirty_ = true;
  // Last values handed to the physics engine.
  float appliedMass_ = -1;
  bool appliedKinematic_ = false;
  bool appliedGravity_ = true;
  uint8_t appliedConstraints_ = 0xFF;
  CollisionDetection appliedCcd_ = CollisionDetection::Discrete;
  uint64_t writtenStamp_ = 0;
  Vec3 pendingDv_, pendingDw_;
  Vec3 preStepVelocity_;  // going into the last step: what a contact's impact speed is measured with
  bool hasMoveTarget_ = false;
  Vec3 movePos_;
  bool hasMoveRot_ = false;
  Quat moveRot_;
  Vec3 lastGoodPos_;
  Quat lastGoodRot_;
};

}  // namespace rb
