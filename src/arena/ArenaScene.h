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
}  // namespace rb

namespace rb::arena {

struct ArenaScene {
  Camera* camera = nullptr;
  CreateEdge* edge = nullptr;
  BackgroundController* backgrounds = nullptr;
  WeatherSelector* weather = nullptr;
};

// Where the match camera rests and how much it shows at 16:9 (half the view's height).
constexpr Vec3 kCameraPosition{-10, 3.2f, 0};
constexpr float kCameraSize = 5.6f;

// Builds them all, the camera first so the borders can measure its view.
ArenaScene BuildArenaScene(World& world);

}  // namespace rb::arena
