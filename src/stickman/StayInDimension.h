// Keeping bodies in the play plane, and following another point.
#pragma once

#include <cstdint>

#include "engine/scene/GameObject.h"

namespace rb {

class Rigidbody;

class CharacterStayInDimension : public Component {
 public:
  enum class Type : uint8_t { position = 0, rotation = 1, positionAndRotation = 2, halfRotation = 3, positionAndhalfRotation = 4 };
  Type type = Type::position;

 protected:
  void OnAfterFrame() override;

 private:
  Rigidbody* body_ = nullptr;
};

class FollowTransform : public Component {
 public:
  Ref<GameObject> transformToFollow;

 protected:
  void OnFrame() override;
};

}  // namespace rb
