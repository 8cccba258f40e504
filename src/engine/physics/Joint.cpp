/*
 * Turns joint components into Bullet six-axis constraints and keeps them in step with edits. Each
 * joint type's Describe reduces its settings to one Axes record; SyncJoint compares that and the
 * other inputs with what was last built, and rebuilds the constraint only on a difference.
 * ProjectJoint puts back bodies that have drifted too far from the built frames. SyncJoint also
 * releases the constraint when the joint is inactive or a body is not in the physics world, so
 * constraint_ can be null at times. ConstantForce is separate and pushes its body each step.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "core/Log.h"
#include "engine/physics/BulletGlue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace rb {

// SyncJoint rebuilds on a difference found here, so a field added to Axes must be compared too, or
// edits to it would go unnoticed.
bool Joint::Axes::operator==(const Axes& o) const {
  for (int i = 0; i < 3; ++i) {
    if (linear[i] != o.linear[i] || angular[i] != o.angular[i] || angLow[i] != o.angLow[i] ||
        angHigh[i] != o.angHigh[i] || !(angSpring[i] == o.angSpring[i]) || !(angDrive[i] == o.angDrive[i])) {
      return false;
    }
  }
  return linearLimit == o.linearLimit && linearSpring == o.linearSpring && targetRotation == o.targetRotation &&
         projection == o.projection && projectionDistance == o.projectionDistance &&
         projectionAngle == o.projectionAngle;
}

Joint::~Joint() { Release(); }

void Joint::OnEnable() {
  dirty_ = true;
  world().physics().AddJoint(this);
}

void Joint::OnDisable() { Release(); }

void Joint::OnDestroyed() {
  if (physics_) physics_->RemoveJoint(this);
  Release();
}

// Bullet's world holds a bare pointer, so the constraint is removed before it is deleted. Clearing
// the pointers makes a second call do nothing, as when the destructor follows OnDestroyed.
void Joint::Release() {
  if (constraint_ && physics_) {
    physics_->impl_->world.removeConstraint(constraint_);
    delete constraint_;
  }
  constraint_ = nullptr;
  builtBody_ = nullptr;
  builtConnected_ = nullptr;
}

Vec3 Joint::WorldAnchor() const { return transform().TransformPoint(anchor); }

Vec3 Joint::WorldConnectedAnchor() const {
  if (constraint_) {
    // The built frame already contains the body's scale, so the scale-free worldPose is used;
    // before the build, the authored anchor goes through TransformPoint instead.
    if (Rigidbody* c = connectedBody.Get()) return c->transform().worldPose().TransformPoint(frameConnected_.position);
    return frameConnected_.position;
  }
  if (Rigidbody* c = connectedBody.Get()) {
    return autoConfigureConnectedAnchor ? WorldAnchor() : c->transform().TransformPoint(connectedAnchor);
  }
  return autoConfigureConnectedAnchor ? WorldAnchor() : connectedAnchor;
}

Joint::Axes ConfigurableJoint::Describe() const {
  Axes a;
  a.linear[0] = xMotion;
  a.linear[1] = yMotion;
  a.linear[2] = zMotion;
  a.angular[0] = angularXMotion;
  a.angular[1] = angularYMotion;
  a.angular[2] = angularZMotion;
  a.linearLimit = linearLimit.limit;
  a.linearSpring = linearLimitSpring;
  a.angLow[0] = lowAngularXLimit.limit;
  a.angHigh[0] = highAngularXLimit.limit;
  a.angLow[1] = -angularYLimit.limit;
  a.angHigh[1] = angularYLimit.limit;
  a.angLow[2] = -angularZLimit.limit;
  a.angHigh[2] = angularZLimit.limit;
  a.angSpring[0] = angularXLimitSpring;
  a.angSpring[1] = a.angSpring[2] = angularYZLimitSpring;
  a.angDrive[0] = angularXDrive;
  a.angDrive[1] = a.angDrive[2] = angularYZDrive;
  a.targetRotation = targetRotation;
  a.projection = projectPositionAndRotation;
  a.projectionDistance = projectionDistance;
  a.projectionAngle = projectionAngle;
  return a;
}

Joint::Axes CharacterJoint::Describe() const {
  Axes a;
  for (int i = 0; i < 3; ++i) {
    a.linear[i] = JointMotion::Locked;
    a.angular[i] = JointMotion::Limited;
  }
  a.angLow[0] = lowTwistLimit.limit;
  a.angHigh[0] = highTwistLimit.limit;
  a.angLow[1] = -swing1Limit.limit;
  a.angHigh[1] = swing1Limit.limit;
  a.angLow[2] = -swing2Limit.limit;
  a.angHigh[2] = swing2Limit.limit;
  a.angSpring[0] = twistLimitSpring;
  a.angSpring[1] = a.angSpring[2] = swingLimitSpring;
  // A swing of practically half a turn limits nothing, so the axis is freed. This must follow the
  // loop above, which sets the angular axes to Limited.
  if (swing1Limit.limit >= 179.9f) a.angular[1] = JointMotion::Free;
  if (swing2Limit.limit >= 179.9f) a.angular[2] = JointMotion::Free;
  a.projection = enableProjection;
  a.projectionDistance = projectionDistance;
  a.projectionAngle = projectionAngle;
  return a;
}

Joint::Axes FixedJoint::Describe() const {
  Axes a;
  for (int i = 0; i < 3; ++i) {
    a.linear[i] = JointMotion::Locked;
    a.angular[i] = JointMotion::Locked;
  }
  return a;
}

// ---------------------------------------------------------------- the physics side

namespace {

// Builds a right-handed frame with x along axis and y as close to secondary as a right angle
// allows, then turns the matrix, whose columns are x, y and z, into a rotation. A zero axis falls
// back to right.
Quat JointBasis(Vec3 axis, Vec3 secondary) {
  Vec3 x = axis.Normalized();
  if (x.SqrLength() == 0) x = Vec3::Right();
  Vec3 y = secondary - x * Vec3::Dot(secondary, x);
  y = y.Normalized();
  // secondary is zero or parallel to x, so up stands in, or forward when x is nearly vertical. For
  // x = (1, 0, 0) the two cross products give (0, 0, -1) and then y = (0, 1, 0).
  if (y.SqrLength() == 0) {
    y = Vec3::Cross(std::fabs(x.y) < 0.9f ? Vec3::Up() : Vec3::Forward(), x).Normalized();
    y = Vec3::Cross(x, y).Normalized();
  }
  Vec3 z = Vec3::Cross(x, y);
  btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btQuaternion q;
  m.getRotation(q);
  return FromBt(q).Normalized();
}

float ToRad(float deg) { return deg * kDeg2Rad; }

// A body that cannot leave the play plane: no motion along x, turning only about x (the
// world, for a joint with no connected body, cannot move at all).
bool HeldInPlane(const btRigidBody* b) {
  if (!b) return true;
  return b->getLinearFactor().x() == 0 && b->getAngularFactor().y() == 0 && b->getAngularFactor().z() == 0;
}

}  // namespace

void PhysicsWorld::SyncJoint(Joint* j) {
  if (!j->isActiveAndEnabled() || j->IsDestroyRequested() || j->broken_) {
    j->Release();
    return;
  }
  Rigidbody* self = j->GetComponent<Rigidbody>();
  if (!self || !self->body_ || !self->inWorld_) {
    j->Release();
    return;
  }
  Rigidbody* other = j->connectedBody.Get();
  bool wantsOther = j->connectedBody.Get() != nullptr;
  if (wantsOther && (!other->body_ || !other->inWorld_)) {
    j->Release();
    return;
  }
  Joint::Axes axes = j->Describe();
  const bool inPlane = tuning_.skipOutOfPlaneRows && HeldInPlane(self->body_) && HeldInPlane(other ? other->body_ : nullptr);
  bool same = j->constraint_ && j->builtBody_ == self && j->builtConnected_ == other && axes == j->built_ &&
              j->builtInPlane_ == inPlane &&
              j->builtAnchor_ == j->anchor && j->builtConnectedAnchor_ == j->connectedAnchor &&
              j->builtAxis_ == j->axis && j->builtSecondary_ == j->secondaryAxis && j->builtOrder_ == j->rotateOrder &&
              !j->dirty_;
  if (same) return;
  // A limit or drive change keeps the frames: only the first build (or a new body,
  // anchor or axis) measures the rest pose.
  bool keepFrames = j->constraint_ && j->builtBody_ == self && j->builtConnected_ == other &&
                    j->builtAnchor_ == j->anchor && j->builtConnectedAnchor_ == j->connectedAnchor &&
                    j->builtAxis_ == j->axis && j->builtSecondary_ == j->secondaryAxis && j->builtOrder_ == j->rotateOrder;
  // Measuring again from the present pose would take any bend or drift as the new rest pose, so
  // these are reused when keepFrames is set.
  Pose frameThis = j->frameThis_, frameConn = j->frameConnected_;
  j->Release();
  Pose poseSelf = FromBt(self->body_->getWorldTransform());
  if (!keepFrames) {
    Vec3 s = self->transform().lossyScale();
    // A Pose has no scale, so the scale goes into the anchor: (0, 1, 0) on a body scaled by 2
    // becomes (0, 2, 0).
    frameThis = {Vec3::Scale(j->anchor, s), JointBasis(j->axis, j->secondaryAxis)};
    Pose worldFrame = poseSelf * frameThis;
    if (other) {
      Pose poseOther = FromBt(other->body_->getWorldTransform());
      // The same world frame seen from the other body, so the joint starts without error; with an
      // authored connected anchor only the rotation part is kept.
      frameConn = poseOther.Inverse() * worldFrame;
      if (!j->autoConfigureConnectedAnchor) {
        frameConn.position = Vec3::Scale(j->connectedAnchor, other->transform().lossyScale());
      }
    } else {
      frameConn = worldFrame;
      if (!j->autoConfigureConnectedAnchor) frameConn.position = j->connectedAnchor;
    }
  }
  // The physics engine measures its second body against its first: this body is the second.
  btRigidBody& first = other ? *other->body_ : btTypedConstraint::getFixedBody();
  auto* c = new btGeneric6DofSpring2Constraint(first, *self->body_, ToBt(frameConn), ToBt(frameThis),
                                               static_cast<RotateOrder>(j->rotateOrder));
  if (tuning_.jointSolverIterations > 0) c->setOverrideNumSolverIterations(tuning_.jointSolverIterations);
  float dt = std::max(lastDt_, 1e-4f);
  // Between two bodies held in the play plane, with the joint's x axis across the plane, the
  // rows along x and about y and z can push neither body (every impulse there is multiplied
  // by a zero factor) yet cost solver work every iteration: they are left out.
  const Vec3 across = (poseSelf.rotation * frameThis.rotation) * Vec3(1, 0, 0);
  // The rows are left out only if the joint's x axis lies along world x, in either direction;
  // otherwise its axes mix motion in the plane with motion across it.
  const bool skipOutOfPlane = inPlane && std::fabs(across.x) > 0.9999f;
  for (int i = 0; i < 3; ++i) {
    switch (skipOutOfPlane && i == 0 ? JointMotion::Free : axes.linear[i]) {
      case JointMotion::Locked: c->setLimit(i, 0, 0); break;
      case JointMotion::Limited: c->setLimit(i, -axes.linearLimit, axes.linearLimit); break;
      // Bullet treats a lower limit above the upper one as no limit.
      case JointMotion::Free: c->setLimit(i, 1, -1); break;
    }
    int ai = 3 + i;
    float lo = axes.angLow[i], hi = axes.angHigh[i];
    static const int kMiddle[6] = {1, 2, 0, 2, 0, 1};  // the middle axis of each order
    // Beyond a quarter turn on the middle axis the three angles are no longer unique. For order
    // XYZ that axis is y, so limits of -120 to 120 become -88 to 88.
    if (i == kMiddle[static_cast<int>(j->rotateOrder)]) {  // it must stay inside +-90 degrees
      lo = std::max(lo, -88.0f);
      hi = std::min(hi, 88.0f);
    }
    switch (skipOutOfPlane && i > 0 ? JointMotion::Free : axes.angular[i]) {
      case JointMotion::Locked: c->setLimit(ai, 0, 0); break;
      // The physics engine counts angles the other way round from ours (right-handed about
      // the joint's axes), so limits and targets change sign on the way in.
      case JointMotion::Limited: c->setLimit(ai, -ToRad(std::max(lo, hi)), -ToRad(std::min(lo, hi))); break;
      case JointMotion::Free: c->setLimit(ai, 1, -1); break;
    }
    // A spring or drive would bring back a row on the axis just freed.
    if (skipOutOfPlane && i > 0) continue;
    const JointLimitSpring& ls = axes.angSpring[i];
    if (ls.spring > 0 && axes.angular[i] == JointMotion::Limited) {
      // A soft stop: a weak spring lets the limit be passed and pulls back slowly, a
      // strong one holds it firmly. The physics engine's stop correction (ERP) carries
      // that: the spring's share of the error corrected per step, kept in a stable range.
      float erp = mathf::Clamp(ls.spring * dt * 1.2f, 0.02f, 0.9f);
      // A spring of 20 at a step of 0.02 s gives 20 * 0.02 * 1.2 = 0.48; one of 100 would give 2.4
      // and is held at 0.9.
      c->setParam(BT_CONSTRAINT_STOP_ERP, erp, ai);
    }
    const JointDrive& d = axes.angDrive[i];
    if (d.positionSpring > 0 || d.positionDamper > 0) {
      Vec3 target = axes.targetRotation.EulerAngles();
      // Brings the angle to within half a turn of zero, so 350 becomes -10 and the drive takes the
      // short way.
      float t = target[i] > 180.0f ? target[i] - 360.0f : target[i];
      c->enableSpring(ai, true);
      c->setStiffness(ai, d.positionSpring);
      c->setDamping(ai, d.positionDamper);
      c->setEquilibriumPoint(ai, -ToRad(t));
    }
  }
  // Bullet compares the impulse of a step, so the force is multiplied by the step time: 500 at
  // 0.02 s gives 10. An infinite force keeps Bullet's default, which does not break.
  if (std::isfinite(j->breakForce)) c->setBreakingImpulseThreshold(j->breakForce * dt);
  impl_->world.addConstraint(c, !j->enableCollision);
  j->constraint_ = c;
  j->builtBody_ = self;
  j->builtConnected_ = other;
  j->built_ = axes;
  j->builtAnchor_ = j->anchor;
  j->builtConnectedAnchor_ = j->connectedAnchor;
  j->builtAxis_ = j->axis;
  j->builtSecondary_ = j->secondaryAxis;
  j->builtOrder_ = j->rotateOrder;
  j->builtInPlane_ = inPlane;
  j->frameThis_ = frameThis;
  j->frameConnected_ = frameConn;
  Quat connRot = other ? FromBt(other->body_->getWorldTransform().getRotation()) : Quat::Identity();
  // The rotation relative to the connected body, or to the world, when the frames were measured;
  // ProjectJoint turns the body back to it.
  if (!keepFrames) j->restRelative_ = connRot.Inverse() * poseSelf.rotation;
  j->dirty_ = false;
}

void PhysicsWorld::BuildJoint(Joint* j) { SyncJoint(j); }

void PhysicsWorld::ProjectJoint(Joint* j) {
  if (!j->constraint_ || !j->built_.projection) return;
  Rigidbody* self = j->builtBody_;
  Rigidbody* other = j->builtConnected_;
  if (!self || !self->body_) return;
  if (other && !other->body_) other = nullptr;
  // Runs twice a step for every joint: the anchors are found on the bodies' own matrices,
  // and rotations are read out only when something is to be moved or compared.
  const btTransform& ts = self->body_->getWorldTransform();
  const btVector3 a = ts * ToBt(j->frameThis_.position);
  const btVector3 b = other ? other->body_->getWorldTransform() * ToBt(j->frameConnected_.position)
                            : ToBt(j->frameConnected_.position);
  const btVector3 d = a - b;
  const bool moveSelf = !self->isKinematic;
  const float limit = j->built_.projectionDistance;
  bool moved = false;
  btVector3 selfOrigin = ts.getOrigin();
  if (d.length2() > limit * limit) {
    if (moveSelf) {
      // d runs from the connected anchor to this body's anchor, so subtracting it lays one on the
      // other. The new origin is only noted here and written below, together with the rotation.
      selfOrigin -= d;
      moved = true;
    } else if (other && !other->isKinematic) {
      // A kinematic body is not moved by its joint, so the connected body takes the whole
      // correction, with the opposite sign.
      btTransform t = other->body_->getWorldTransform();
      t.setOrigin(t.getOrigin() + d);
      other->body_->setWorldTransform(t);
      other->body_->setInterpolationWorldTransform(t);
      WriteBack(other);
    }
  }
  // With an angle free or limited the relative rotation may rightly differ from the rest one, so
  // it is restored only when all three are locked.
  const bool allLocked = j->built_.angular[0] == JointMotion::Locked && j->built_.angular[1] == JointMotion::Locked &&
                         j->built_.angular[2] == JointMotion::Locked;
  btQuaternion selfRotation;
  bool turned = false;
  if (allLocked && moveSelf) {
    const Quat want = (other ? FromBt(other->body_->getWorldTransform().getRotation()) : Quat::Identity()) * j->restRelative_;
    if (Quat::Angle(FromBt(ts.getRotation()), want) > j->built_.projectionAngle) {
      selfRotation = ToBt(want);
      turned = true;
    }
  }
  if (moved || turned) {
    // ts refers to the body's own transform, so a copy is changed and handed back. The
    // interpolation transform is set too, or Bullet would go on interpolating from the old pose.
    btTransform t = ts;
    t.setOrigin(selfOrigin);
    if (turned) t.setRotation(selfRotation);
    self->body_->setWorldTransform(t);
    self->body_->setInterpolationWorldTransform(t);
    WriteBack(self);
  }
}

// ---------------------------------------------------------------- constant force

void ConstantForce::OnCreate() { body_ = GetComponent<Rigidbody>(); }

void ConstantForce::OnPhysicsStep() {
  // Looked up again until a body is found, as one may be added after OnCreate.
  if (!body_) body_ = GetComponent<Rigidbody>();
  if (!body_) return;
  if (force.SqrLength() > 0) body_->AddForce(force);
  if (relativeForce.SqrLength() > 0) body_->AddRelativeForce(relativeForce);
  if (torque.SqrLength() > 0) body_->AddTorque(torque);
  if (relativeTorque.SqrLength() > 0) body_->AddRelativeTorque(relativeTorque);
}

}  // namespace rb
