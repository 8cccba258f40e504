// Hanging chains: links joined one below the other from a fixed hook. Frozen, the links
// hang still (kinematic); released, they swing and can be pushed and climbed. A chain
// built as a trigger is scenery: its links do not collide.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class BoxCollider;
class Rigidbody;
class LineRenderer;

class Chains : public Component, public IFreezablePlatform {
 public:
  std::vector<BoxCollider*> chains;
  bool trigger = false;
  std::vector<Rigidbody*> _rigidbodies;
  // Draws the chain through its hook and links.
  LineRenderer* line = nullptr;
  Transform* hook = nullptr;

  void Freeze() override;
  void Unfreeze() override;

 protected:
  void OnCreate() override;
  void OnAfterFrame() override;
};

}  // namespace rb
