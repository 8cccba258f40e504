// The arena's share of a match scene: the shaking camera fitted to the screen, the
// backgrounds of every style, the weathers, and the borders around the view.
#pragma once

#include "core/Math.h"

namespace rb {
class World;
class Camera;
class CreateEdge;
class BackgroundController;
class WeatherSelector;
class FitArenaCamera;
}  // namespace rb

namespace rb::arena {

struct ArenaScene {
  Camera* camera = nullptr;
  FitArenaCamera* fit = nullptr;  // on the camera: set its room to keep the arena clear of the screen's buttons
  CreateEdge* edge = nullptr;
  BackgroundController* backgrounds = nullptr;
  WeatherSelector* weather = nullptr;
};

// The arena's frame: where the match camera rests and how much it shows at 16:9 (half the
// view's height). Every screen shape shows this frame whole; the borders hold it.
constexpr Vec3 kCameraPosition{-10, 3.2f, 0};
constexpr float kCameraSize = 5.6f;
// The arenas' floor line: the fighters stand at about this height, the earth lies below.
constexpr float kFloorY = 0;

// Builds them all, the camera first so the borders can measure its view.
ArenaScene BuildArenaScene(World& world);

}  // namespace rb::arena
