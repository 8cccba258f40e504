/*
 * Gives game code access to a Bullet body: it reads velocity and pose, queues pushes and registers
 * the component with the physics world while it is enabled. Velocity setters write to the body at
 * once, whereas forces and torques add up in pendingDv_ and pendingDw_ as velocity changes.
 * Kinematic bodies ignore both and take move targets instead. body_ can be null, so readers fall
 * back to zero velocity or the transform's pose.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/BulletGlue.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace rb {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  if (physics_ && body_) physics_->RemoveBody(this);
}

// Until this runs physics_ is null, and the teardown paths that test it do nothing.
void Rigidbody::OnCreate() { physics_ = &world().physics(); }
void Rigidbody::OnEnable() { world().physics().AddBody(this); }
void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveBody(this);
}
void Rigidbody::OnDestroyed() {
  if (physics_) physics_->RemoveBody(this);
}

// Appends to out without clearing it, depth first. Children are pushed in reverse so that they pop
// in hierarchy order, the first child's whole subtree before the second child.
void Rigidbody::CollectColliders(std::vector<Collider*>& out) const {
  // This object's colliders and those of descendants that have no body of their own.
  std::vector<const GameObject*> stack{&gameObject()};
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (col && col->isActiveAndEnabled() && !col->IsDestroyRequested() && !col->isTrigger) out.push_back(col);
    }
    const auto& ch = g->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) {
      const GameObject& cg = (*it)->gameObject();
      // Skipping a child here cuts off everything below it as well.
      if (!cg.activeInHierarchy() || cg.GetComponent<Rigidbody>()) continue;
      stack.push_back(&cg);
    }
  }
}

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vec3(); }
Vec3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vec3(); }

// Pushes already queued in pendingDv_ are kept, so they still add to the velocity set here.
void Rigidbody::SetVelocity(const Vec3& v) {
  if (!body_ || isKinematic || !v.IsFinite()) return;
  body_->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect.
  body_->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!body_ || isKinematic || !w.IsFinite()) return;
  body_->setAngularVelocity(ToBt(w));
  body_->activate(true);
}

Vec3 Rigidbody::position() const {
  // Equal stamps mean the transform has not changed since the stamp was recorded, so the body's
  // pose is current. After game code moves the transform, the transform's pose is returned
  // instead.
  if (body_ && writtenStamp_ == transform().changeStamp()) return FromBt(body_->getWorldTransform().getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (body_ && writtenStamp_ == transform().changeStamp()) return FromBt(body_->getWorldTransform().getRotation());
  return transform().rotation();
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  // A point off the centre gains w x r: velocity (3,0,0), w (0,0,2) and an offset of (1,0,0) give
  // (3,2,0).
  return velocity() + Vec3::Cross(angularVelocity(), p - position());
}

Vec3 Rigidbody::InvInertiaTimes(const Vec3& t) const {
  if (body_ && !isKinematic) return FromBt(body_->getInvInertiaTensorWorld() * ToBt(t));
  // With no dynamic body to supply an inertia tensor, the mass stands in for it, floored to avoid
  // dividing by zero.
  float m = mass > 1e-6f ? mass : 1e-6f;
  return t / m;
}

// Converts to a velocity change with the mass and step length of this moment, so a later change of
// mass does not rescale it. With mass 2 and a step of 0.02, a Force of 10 adds 0.1 and an Impulse
// of 10 adds 5.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (isKinematic || !f.IsFinite()) return;
  float dt = world().time().fixedDeltaTime();
  float m = mass > 1e-6f ? mass : 1e-6f;
  switch (mode) {
    case ForceMode::Force: pendingDv_ += f * (dt / m); break;
    case ForceMode::Acceleration: pendingDv_ += f * dt; break;
    case ForceMode::Impulse: pendingDv_ += f / m; break;
    case ForceMode::VelocityChange: pendingDv_ += f; break;
  }
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  // The point is checked before AddForce runs, so a bad point drops the push as well as the turn.
  if (isKinematic || !f.IsFinite() || !p.IsFinite()) return;
  AddForce(f, mode);
  float dt = world().time().fixedDeltaTime();
  float m = mass > 1e-6f ? mass : 1e-6f;
  // The lever arm starts at position(), which this class also uses as the centre of mass.
  Vec3 torque = Vec3::Cross(p - position(), f);
  switch (mode) {
    case ForceMode::Force: pendingDw_ += InvInertiaTimes(torque) * dt; break;
    // f is an acceleration here, so multiplying by m makes the torque that of a real force before
    // the inertia is applied.
    case ForceMode::Acceleration: pendingDw_ += InvInertiaTimes(torque * m) * dt; break;
    case ForceMode::Impulse: pendingDw_ += InvInertiaTimes(torque); break;
    case ForceMode::VelocityChange: pendingDw_ += InvInertiaTimes(torque * m); break;
  }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (isKinematic || !t.IsFinite()) return;
  float dt = world().time().fixedDeltaTime();
  switch (mode) {
    case ForceMode::Force: pendingDw_ += InvInertiaTimes(t) * dt; break;
    // Unlike in AddForceAtPosition, the value is already an angular acceleration, so neither mass
    // nor inertia enters.
    case ForceMode::Acceleration: pendingDw_ += t * dt; break;
    case ForceMode::Impulse: pendingDw_ += InvInertiaTimes(t); break;
    case ForceMode::VelocityChange: pendingDw_ += t; break;
  }
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::MovePosition(const Vec3& p) {
  if (!p.IsFinite()) return;
  if (!isKinematic) {
    transform().SetPosition(p);
    return;
  }
  // A later call before the target is used replaces it. Position and rotation have separate flags,
  // so either can be set alone.
  hasMoveTarget_ = true;
  movePos_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!q.IsFinite()) return;
  if (!isKinematic) {
    transform().SetRotation(q);
    return;
  }
  hasMoveRot_ = true;
  moveRot_ = q.Normalized();
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

// A kinematic body or a component without a body is never reported as asleep.
bool Rigidbody::IsSleeping() const { return body_ && !body_->isActive() && !isKinematic; }

}  // namespace rb
