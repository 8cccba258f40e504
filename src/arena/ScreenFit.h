// Small fitters for screen shapes other than 16:9.
#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

// Scales its object down on screens narrower than 16:9 (tablets), by the ratio of the
// screen's shape to 16:9; wider screens leave it as it is.
class ScaleOnTabletDevice : public Component {
 public:
  static constexpr float baseRatio = 1.7777778f;

 protected:
  void OnCreate() override;
};

// An older screen box in the x-y plane: two walls and a floor around the main camera's
// view, at depth zPosition.
class BoxController : public Component {
 public:
  float colDepth = 4;
  float zPosition = 0;
  Vec2 screenSize;
  GameObject* topCollider = nullptr;  // never built: the box is open at the top
  GameObject* bottomCollider = nullptr;
  GameObject* leftCollider = nullptr;
  GameObject* rightCollider = nullptr;
  Vec3 cameraPos;

 protected:
  void OnCreate() override;
};

}  // namespace rb
