// Marks fighters the camera cannot show: while a fighter's hip is outside the view (flung
// above it by a spring or a blast), a small arrow in the fighter's colour sits at the
// screen's edge, pointing at where it is.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class EdgeMarkers : public ScreenOverlay {
 public:
  struct Marker {
    Vec2 at;         // on screen, px: the arrow's middle
    Vec2 direction;  // unit, towards the fighter
    Color color;
  };
  // The markers of this frame's fighters for a screen of this size (empty with no match).
  static std::vector<Marker> Find(float screenW, float screenH);
  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;
};

}  // namespace rb
