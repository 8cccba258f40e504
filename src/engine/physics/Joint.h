// Joints between a body and another body (or the world when connectedBody is empty).
//
// The joint frame sits at `anchor` (local to this body) with its x axis along `axis` and its
// y axis along `secondaryAxis`. Angles are measured from the pose the two bodies had when
// the joint was made: angle x is this body's turn about the joint's x axis relative to
// the connected body (right-handed), and so on. Settings are read at every physics step;
// a change rebuilds the joint.
#pragma once

#include <limits>

#include "core/Math.h"
#include "engine/scene/Component.h"

class btTypedConstraint;

namespace rb {

class Rigidbody;
class PhysicsWorld;

enum class JointMotion : uint8_t { Locked, Limited, Free };

// The order in which the relative rotation is split into the three joint angles. The
// middle angle must stay within +-90 degrees, so it should be the one that barely moves:
// XZY suits a joint that bends a lot about x and may spin about y.
enum class JointRotateOrder : uint8_t { XYZ = 0, XZY, YXZ, YZX, ZXY, ZYX };

struct JointLimit {
  float limit = 0;  // degrees for angles, world units for distance
  float bounciness = 0;
  bool operator==(const JointLimit&) const = default;
};
// With spring > 0 a limit is soft: the joint may pass it and is pulled back.
struct JointLimitSpring {
  float spring = 0;
  float damper = 0;
  bool operator==(const JointLimitSpring&) const = default;
};
// A drive pulls towards a target angle (or position) like a spring.
struct JointDrive {
  float positionSpring = 0;
  float positionDamper = 0;
  float maximumForce = std::numeric_limits<float>::max();
  bool operator==(const JointDrive&) const = default;
};

class Joint : public Component {
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody;
  Vec3 anchor;
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};
  // Anchor in the connected body's space; found from the current poses when auto.
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor;
  bool enableCollision = false;
  JointRotateOrder rotateOrder = JointRotateOrder::XYZ;
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();

  // Where the two anchors are now, in world space (apart when the joint is stretched).
  Vec3 WorldAnchor() const;
  Vec3 WorldConnectedAnchor() const;
  bool IsBroken() const { return broken_; }
  btTypedConstraint* native() const { return constraint_; }

  // Rebuild at the next physics step.
  void MarkDirty() { dirty_ = true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;

  struct Axes {
    JointMotion linear[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    JointMotion angular[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
    float linearLimit = 0;
    JointLimitSpring linearSpring;
    float angLow[3] = {0, 0, 0};  // degrees
    float angHigh[3] = {0, 0, 0};
    JointLimitSpring angSpring[3];
    JointDrive angDrive[3];
    Quat targetRotation;
    bool projection = false;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;
    bool operator==(const Axes& o) const;
  };
  // Each joint kind describes itself in terms of the six motions.
  virtual Axes Describe() const = 0;

 private:
  friend class PhysicsWorld;
  void Release();
  PhysicsWorld* physics_ = nullptr;
  btTypedConstraint* constraint_ = nullptr;
  Rigidbody* builtBody_ = nullptr;
  Rigidbody* builtConnected_ = nullptr;
  Axes built_;
  Vec3 builtAnchor_, builtConnectedAnchor_, builtAxis_, builtSecondary_;
  JointRotateOrder builtOrder_ = JointRotateOrder::XYZ;
  bool builtInPlane_ = false;  // built between two bodies held in the play plane
  Pose frameThis_, frameConnected_;  // joint frame in each body (connected: world when none)
  Quat restRelative_;  // connected^-1 * this at creation, for projection
  bool dirty_ = true;
  bool broken_ = false;
};

class ConfigurableJoint : public Joint {
 public:
  JointMotion xMotion = JointMotion::Free, yMotion = JointMotion::Free, zMotion = JointMotion::Free;
  JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free, angularZMotion = JointMotion::Free;
  JointLimit linearLimit;
  JointLimitSpring linearLimitSpring;
  JointLimit lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
  JointLimitSpring angularXLimitSpring, angularYZLimitSpring;
  JointDrive angularXDrive, angularYZDrive;
  Quat targetRotation;  // drive target: this body's rotation relative to its rest pose
  bool projectPositionAndRotation = false;
  float projectionDistance = 0.1f;
  float projectionAngle = 180.0f;

 protected:
  Axes Describe() const override;
};

// A joint for limbs: twist about `axis` between the low and high limits, swing about the
// two other axes within +-swing1 (about secondaryAxis) and +-swing2. A swing limit of 180
// or more leaves that axis free.
class CharacterJoint : public Joint {
 public:
  JointLimit lowTwistLimit{-20}, highTwistLimit{70}, swing1Limit{40}, swing2Limit{40};
  JointLimitSpring twistLimitSpring, swingLimitSpring;
  bool enableProjection = false;
  float projectionDistance = 0.1f;
  float projectionAngle = 180.0f;

 protected:
  Axes Describe() const override;
};

class FixedJoint : public Joint {
 protected:
  Axes Describe() const override;
};

// Adds a steady force and torque to the rigid body on its object every physics step.
class ConstantForce : public Component {
 public:
  Vec3 force, relativeForce, torque, relativeTorque;

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  Rigidbody* body_ = nullptr;
};

}  // namespace rb
