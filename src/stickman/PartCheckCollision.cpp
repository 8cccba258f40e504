#include "stickman/PartCheckCollision.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "stickman/CharacterInformation.h"

namespace rb {

void PartCheckCollision::OnCreate() {
  if (!info) info = GetComponentInParent<CharacterInformation>();
}

void PartCheckCollision::OnPhysicsStep() {
  // A contact keeps the part grounded through the next physics step.
  if (JustSwitched) {
    JustSwitched = false;
  } else {
    isGrounded = false;
    touchingRigidbody.Reset();
  }
}

void PartCheckCollision::Sense(const Collision& c) {
  if (!info || !c.gameObject->CompareTag("Ground") || c.contactCount == 0) return;
  const ContactPoint& cp = c.GetContact(0);
  float a = Vec3::Angle(Vec3::Up(), cp.normal);
  if (a > 95.0f) return;  // a ceiling
  if (a > 75.0f) {        // a wall
    info->sinceWall = 0;
    info->wallNormal = cp.normal;
    return;
  }
  JustSwitched = true;
  isGrounded = true;
  info->groundNormal = cp.normal;
  collisionPosition = cp.point;
  touchingRigidbody = c.rigidbody;
}

}  // namespace rb
