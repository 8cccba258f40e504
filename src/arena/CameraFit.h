// Components that fit the match camera's view to the screen.
#pragma once

#include <functional>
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

// How much of each screen edge, in pixels, the arena leaves to what is drawn over it: the
// banner at the top, the columns of on-screen buttons at the sides. The buttons along the
// bottom may lie over the arena's earth, under the floor the fighters stand on, but the
// floor line stays at least `bottom` above the screen's lower edge.
struct ScreenRoom {
  float top = 0, left = 0, right = 0, bottom = 0;
};

// The rectangle of the play plane every screen shows whole: the one the borders hold.
struct ArenaFrame {
  Vec2 center;            // world (z, y) of its middle
  Vec2 halfSize;          // half its width and height, world units
  float floorDepth = 0;   // how far its floor line lies above its lower edge
};

// Where a camera looks (world z, y at the screen's middle) and half the height it shows.
struct CameraFrame {
  Vec2 center;
  float orthoSize = 0;
};

// The view that shows the whole arena frame as large as the screen's free part allows:
// the frame is as wide or as tall as that part, in the middle of its width, and as low as
// the floor line's room lets it sit. A screen with no free part gets the whole screen.
CameraFrame FitFrame(const ArenaFrame& arena, Vec2 screenPx, const ScreenRoom& room);

// On the match camera: keeps the arena frame whole and undistorted on any screen shape and
// out from under whatever `room` says is drawn over the screen, live. A new screen size is
// taken at once; a change of room (the banner appearing, the buttons hiding) eases the view
// over to the new fit. The camera's shake keeps working on top: the fit moves the rest
// place its anchor pulls back to.
class FitArenaCamera : public Component {
 public:
  ArenaFrame arena;
  // What the screen holds over the arena, for a screen of the given size; unset: nothing.
  std::function<ScreenRoom(Vec2 screen)> room;
  float easeTime = 0.15f;  // seconds: the time constant of the easing

  // Fits the view now (at once) or one frame's step of the easing.
  void Refit(bool immediate, float dt = 0);
  const CameraFrame& shown() const { return shown_; }

 protected:
  void OnCreate() override { Refit(true); }
  void OnStart() override { Refit(true); }
  void OnFrame() override;

 private:
  void Apply();
  CameraFrame shown_;
  Vec2 screen_;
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
