#include "engine/ui/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Tessellation.h"

namespace rb::gui {

namespace {

// Quarter circle from `a0` to `a1` degrees (screen angles: 0 right, 90 down), in as many
// steps as the canvas gives a rounded rectangle's corner of that radius.
void Corner(Vec2 centre, float radius, float a0, float a1, std::vector<Vec2>& out) {
  const int steps = std::max(2, tess::CircleSegments(radius, 0.25f) / 4);
  for (int k = 0; k <= steps; ++k) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps)) * kDeg2Rad;
    out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
}

}  // namespace

// What of `out` shows below `in` (a rounded rectangle lower and maybe wider than it): the
// band under its bottom edge, tapering up the sides to nothing where in's corners begin.
// `in` is taken a little inside, under in's smoothed edge, so no seam shows between them.
void FillBandBelow(Canvas& c, const RectF& in, float inRad, const RectF& out, float outRad, Color color) {
  static thread_local std::vector<Vec2> band;
  constexpr float kTuck = 1.5f;
  const RectF r{in.x + kTuck, in.y + kTuck, in.w - 2 * kTuck, in.h - 2 * kTuck};
  const float rr = std::max(0.0f, inRad - kTuck);
  if (r.Empty()) return;
  band.clear();
  Corner({out.x + outRad, out.Bottom() - outRad}, outRad, 180, 90, band);
  Corner({out.Right() - outRad, out.Bottom() - outRad}, outRad, 90, 0, band);
  Corner({r.Right() - rr, r.Bottom() - rr}, rr, 0, 90, band);
  Corner({r.x + rr, r.Bottom() - rr}, rr, 90, 180, band);
  c.FillPolygon(band, color);
}

void DrawCard(Canvas& c, const RectF& r, float radius, Color fill, float ps, bool shadow, const Theme& t) {
  if (r.Empty()) return;
  const float rad = std::min(radius, 0.5f * std::min(r.w, r.h));
  if (shadow && t.shadow.a > 0) {
    // Three widening bands below the card make a soft shadow. Only what shows around the
    // card is filled: under a translucent card a shadow would show through as a darker
    // band, and filling the card's whole area three times would cost far more.
    for (int k = 3; k >= 1; --k) {
      const float f = static_cast<float>(k) / 3.0f;
      const float spread = t.shadowSpread * ps * f, drop = t.shadowOffset * ps * f;
      const RectF out{r.x - spread, r.y + drop - spread, r.w + 2 * spread, r.h + 2 * spread};
      FillBandBelow(c, r, rad, out, rad + spread, t.shadow);
    }
  }
  c.FillRoundedRect(r, rad, fill);
}

RectF DrawButtonFace(Canvas& c, const RectF& r, Color face, float radius, float depth, bool pressed, const Theme& t) {
  depth = std::clamp(depth, 0.0f, r.h * 0.3f);
  RectF top{r.x, r.y + (pressed ? depth : 0), r.w, r.h - depth};
  const float rad = std::min(radius, 0.5f * std::min(top.w, top.h));
  // The edge is only the band that shows below the face: a translucent face would show a
  // whole edge rectangle behind it through itself.
  if (!pressed && depth > 0.5f) FillBandBelow(c, top, rad, {r.x, r.y + depth, r.w, r.h - depth}, rad, Tint(face, t.depthShade - 1));
  c.FillRoundedRect(top, rad, face);
  return top;
}

Color Tint(Color c, float k) {
  if (k >= 0) return Color::Lerp(c, Color(1, 1, 1, c.a), k);
  return Color(c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a);
}

}  // namespace rb::gui
