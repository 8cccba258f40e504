// A finger or the mouse on the screen, in window pixels with the origin at the top left.
#pragma once

#include <cstdint>

#include "core/Math.h"

namespace rb {

struct Pointer {
  int64_t id = 0;  // the touch's finger id; -1 for the mouse
  Vec2 pos = {};
  bool down = false;      // touching (for the mouse: left button held)
  bool pressed = false;   // went down since the last frame
  bool released = false;  // went up since the last frame
};

}  // namespace rb
