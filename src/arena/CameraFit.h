// Components that fit the match camera's view to the screen.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;

// On an orthographic camera: keeps the visible width of a 16:9 screen on any screen
// shape (taller screens see more above and below).
class KeepWidthCamera : public Component {
 public:
  float baseSize = 3;  // orthographic size at 16:9
  void ScaleCamera();

 protected:
  void OnCreate() override { ScaleCamera(); }
};

// Sizes of a perspective view at the fighting plane, for a camera at x < 0 looking along
// +x with the given field of view.
class CameraPerspectiveHelper : public Component {
 public:
  float fieldOfView = 60;  // degrees, vertical
  Transform* testPoint = nullptr;

  float GetHalfSizeHeight() const;
  float GetHalfSizeWidth() const;
  // Screen pixels of a world point in the fighting plane; screen x grows towards -z.
  Vec2 WorldToScenePoint(const Vec3& world) const;

 protected:
  void OnStart() override;
};

// Keeps the fighters the camera watches; it moves nothing.
class CameraFollowPlayer : public Component {
 public:
  std::vector<CharacterInformation*> players;
  void SetPlayers(const std::vector<CharacterInformation*>& list) { players = list; }
};

}  // namespace rb
