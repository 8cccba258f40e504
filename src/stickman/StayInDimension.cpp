/*
 * Corrects transforms late in the frame so bodies stay at x = 0 and, depending on type, keep only
 * permitted rotations; a second component copies another object's position every frame.
 */
#include "stickman/StayInDimension.h"

#include "engine/physics/Rigidbody.h"

namespace rb {

void CharacterStayInDimension::OnAfterFrame() {
  Transform& t = transform();
  bool pos = type == Type::position || type == Type::positionAndRotation || type == Type::positionAndhalfRotation;
  if (pos) {
    Vec3 p = t.position();
    if (p.x != 0) t.SetPosition({0, p.y, p.z});
    // A body put back into the plane must not keep drifting out of it.
    if (body_ || (body_ = GetComponent<Rigidbody>())) {
      Vec3 v = body_->velocity();
      // Motion within the plane is kept, and kinematic bodies are left alone.
      if (v.x != 0 && !body_->isKinematic) body_->SetVelocity({0, v.y, v.z});
    }
  }
  if (type == Type::rotation || type == Type::positionAndRotation) {
    Vec3 e = t.eulerAngles();
    // Only the roll about z survives; the yaw is forced to 90 degrees.
    t.SetRotation(Quat::Euler(0, 90, e.z));
  } else if (type == Type::halfRotation || type == Type::positionAndhalfRotation) {
    Vec3 e = t.eulerAngles();
    if (e.x != 0) t.SetRotation(Quat::Euler(0, e.y, e.z));
  }
}

void FollowTransform::OnFrame() {
  if (GameObject* g = transformToFollow.Get()) transform().SetPosition(g->transform().position());
}

}  // namespace rb
