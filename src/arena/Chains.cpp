/*
 * Switches a chain's links between held still and simulated, and redraws the line through them
 * after each frame.
 */
#include "arena/Chains.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"

namespace rb {

void Chains::OnCreate() {
  // Colliders listed beforehand are kept; the children are searched only when there are none.
  if (chains.empty()) {
    for (Transform* ch : transform().children()) ch->gameObject().GetComponentsInChildren<BoxCollider>(chains, true);
  }
  for (BoxCollider* b : chains) {
    if (b) b->SetEnabled(!trigger);
  }
}

void Chains::Freeze() {
  for (Rigidbody* rb : _rigidbodies) {
    if (rb) rb->isKinematic = true;
  }
}

void Chains::Unfreeze() {
  for (Rigidbody* rb : _rigidbodies) {
    if (!rb) continue;
    rb->isKinematic = false;
    rb->collisionDetection = CollisionDetection::Discrete;
    // A sleeping body would not start to fall by itself.
    rb->WakeUp();
  }
}

void Chains::OnAfterFrame() {
  if (!line) return;
  // The hook takes the first point: with eight links, nine points.
  const int n = static_cast<int>(_rigidbodies.size()) + (hook ? 1 : 0);
  line->SetPositionCount(n);
  int i = 0;
  if (hook) line->SetPosition(i++, hook->position());
  for (Rigidbody* rb : _rigidbodies) line->SetPosition(i++, rb ? rb->transform().position() : Vec3());
}

}  // namespace rb
