// The borders of the match scene, built around the camera's view (or a given frame) when
// created: walls at the sides, a ceiling, and a floor below the screen that kills
// ("KillOnTouch"). Every border is 100 units deep so nothing slips around it, and every
// physics step puts back inside any part of a fighter that a blast or a spring drove
// more than half into a wall or the ceiling, before it could come out on the far side.
#pragma once

#include "core/Math.h"
#include "engine/scene/Singleton.h"

namespace rb {

class Camera;

class CreateEdge : public Singleton<CreateEdge> {
 public:

  Camera* camera = nullptr;  // the match camera; the main camera when unset
  // The half size of the rectangle to frame (world units); zero: the camera's view of the
  // screen when created. The match gives its arena's frame, the same on every screen shape.
  Vec2 frameHalfSize;
  float colDepth = 4;
  Vec2 screenSize;  // half the screen's width (x) and height (y), world units
  GameObject* topCollider = nullptr;
  GameObject* bottomCollider = nullptr;
  GameObject* leftCollider = nullptr;
  GameObject* rightCollider = nullptr;
  GameObject* blockNativeCollider = nullptr;

  // A screen rectangle of an advertisement panel, as the corner points the panel's camera
  // sees: bottom-left is corner 0 and top-right corner 2.
  struct PanelRect {
    Vec3 corners[4];
  };
  // Converts a world point to the panel camera's viewport (0..1 each way).
  using ViewportOf = Vec2 (*)(const Vec3& world, const void* camNative);
  // Creates once, then shows or hides, a blocker over an on-screen advertisement panel so
  // fighters cannot hide behind it.
  void UpdateBlockNative(const PanelRect& rectNative, ViewportOf toViewport, const void* camNative, bool isShowing);

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  GameObject& MakeBorder(const char* name);
};

}  // namespace rb
