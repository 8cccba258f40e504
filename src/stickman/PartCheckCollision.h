// Ground and wall sensing on a body part that touches the floor.
#pragma once

#include "core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;

class PartCheckCollision : public Component {
 public:
  bool isGrounded = false;
  Vec3 collisionPosition;
  bool JustSwitched = false;
  CharacterInformation* info = nullptr;
  bool isVitalPart = false;
  Ref<Rigidbody> touchingRigidbody;

 protected:
  void OnCreate() override;
  void OnStart() override { isVitalPart = true; }
  void OnPhysicsStep() override;
  void OnCollisionBegin(const Collision& c) override { Sense(c); }
  void OnCollisionStay(const Collision& c) override { Sense(c); }

 private:
  void Sense(const Collision& c);
};

}  // namespace rb
