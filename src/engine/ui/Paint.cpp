#include "engine/ui/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"

namespace rb::gui {

namespace {

// Quarter circle from `a0` to `a1` degrees (screen angles: 0 right, 90 down).
void Corner(Vec2 centre, float radius, float a0, float a1, std::vector<Vec2>& out) {
  constexpr int kSteps = 7;
  for (int k = 0; k <= kSteps; ++k) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(k) / kSteps) * kDeg2Rad;
    out.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
  }
}

}  // namespace

void DrawCard(Canvas& c, const RectF& r, float radius, Color fill, float ps, bool shadow, const Theme& t) {
  if (r.Empty()) return;
  const float rad = std::min(radius, 0.5f * std::min(r.w, r.h));
  if (shadow && t.shadow.a > 0) {
    // Three widening bands below the card's lower edge make a soft shadow. Only what shows
    // around the card is filled: under a translucent card a shadow would show through as
    // a darker band, and filling the card's whole area three times would cost far more.
    static thread_local std::vector<Vec2> band;
    const float inset = 1.5f;  // tucked under the card's smoothed edge, so no seam shows
    const RectF in{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    const float inRad = std::max(0.0f, rad - inset);
    const float top = r.Bottom() - rad;
    for (int k = 3; k >= 1; --k) {
      const float f = static_cast<float>(k) / 3.0f;
      const float spread = t.shadowSpread * ps * f, drop = t.shadowOffset * ps * f;
      const RectF out{r.x - spread, r.y + drop - spread, r.w + 2 * spread, r.h + 2 * spread};
      const float outRad = rad + spread;
      band.clear();
      // The sides taper from nothing at the corners' top to the full spread below.
      Corner({out.x + outRad, out.Bottom() - outRad}, outRad, 180, 90, band);
      Corner({out.Right() - outRad, out.Bottom() - outRad}, outRad, 90, 0, band);
      band.push_back({in.Right(), top});
      Corner({in.Right() - inRad, in.Bottom() - inRad}, inRad, 0, 90, band);
      Corner({in.x + inRad, in.Bottom() - inRad}, inRad, 90, 180, band);
      band.push_back({in.x, top});
      c.FillPolygon(band, t.shadow);
    }
  }
  c.FillRoundedRect(r, rad, fill);
}

RectF DrawButtonFace(Canvas& c, const RectF& r, Color face, float radius, float depth, bool pressed, const Theme& t) {
  depth = std::clamp(depth, 0.0f, r.h * 0.3f);
  const RectF edge{r.x, r.y + depth, r.w, r.h - depth};
  RectF top{r.x, r.y + (pressed ? depth : 0), r.w, r.h - depth};
  const float rad = std::min(radius, 0.5f * std::min(top.w, top.h));
  if (!pressed && depth > 0) c.FillRoundedRect(edge, rad, Tint(face, t.depthShade - 1));
  c.FillRoundedRect(top, rad, face);
  return top;
}

Color Tint(Color c, float k) {
  if (k >= 0) return Color::Lerp(c, Color(1, 1, 1, c.a), k);
  return Color(c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a);
}

}  // namespace rb::gui
