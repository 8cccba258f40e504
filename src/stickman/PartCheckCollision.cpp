#include "stickman/PartCheckCollision.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterPart.h"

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

namespace {

// Another fighter's body: something to stand (and get up) on, like the ground. Without it
// two fighters lying on each other would stay down for good.
bool IsOtherFighter(const Collision& c, const CharacterInformation* self) {
  if (!c.rigidbody) return false;
  const CharacterPart* part = c.rigidbody->GetComponent<CharacterPart>();
  return part && part->info && part->info != self;
}

}  // namespace

void PartCheckCollision::Sense(const Collision& c) {
  if (!info || c.contactCount == 0) return;
  bool onFighter = false;
  if (!c.gameObject->CompareTag("Ground")) {
    if (!IsOtherFighter(c, info)) return;
    onFighter = true;
  }
  const ContactPoint& cp = c.GetContact(0);
  float a = Vec3::Angle(Vec3::Up(), cp.normal);
  if (a > 95.0f) return;  // a ceiling
  if (a > 75.0f) {        // a wall
    // Another fighter's side is none: fighters thrown up together would wall-jump off each
    // other for ever, pinned under the ceiling out of everybody's sight.
    if (onFighter) return;
    info->sinceWall = 0;
    info->wallNormal = cp.normal;
    return;
  }
  JustSwitched = true;
  isGrounded = true;
  info->groundNormal = cp.normal;
  collisionPosition = cp.point;
  // A fighter underneath is not a platform to ride or press down.
  touchingRigidbody = onFighter ? nullptr : c.rigidbody;
}

}  // namespace rb
