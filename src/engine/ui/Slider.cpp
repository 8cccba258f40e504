/*
 * Turns pointer positions and left or right presses into a value within a range, and draws it as a
 * track and knob. Both kinds of input go through SetValue, which clamps, steps and notifies.
 * Dragging and drawing share one travel, the width less a knob radius at each end, so the knob's
 * centre follows the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"

namespace rb::gui {

// Starting value_ at `lo` leaves a valid value when SetValue refuses a `v` that is not finite.
Slider::Slider(std::string n, float lo, float hi, float v) : Widget(std::move(n)), min(lo), max(hi), value_(lo) {
  SetValue(v, false);
}

bool Slider::SetValue(float v, bool notify) {
  if (!std::isfinite(v)) return false;
  const float lo = std::min(min, max), hi = std::max(min, max);
  v = std::clamp(v, lo, hi);
  // Steps count from the low end, and the second clamp keeps the far end reachable: with 0..10 and
  // step 4, 9 gives 8, while 10 rounds to 12 and returns to 10.
  if (step > 0) v = std::clamp(lo + std::round((v - lo) / step) * step, lo, hi);
  if (v == value_) return true;
  value_ = v;
  if (notify && onChanged) {
    // The copy keeps the running callback alive if it assigns a new onChanged.
    auto changed = onChanged;
    changed(value_);
  }
  return true;
}

float Slider::Fraction() const { return max != min ? mathf::Clamp01((value_ - min) / (max - min)) : 0.0f; }

float Slider::KnobRadius() const { return std::min(rect().h * 0.5f, 17 * pixelScale()); }

void Slider::PointerDown(Vec2 p) {
  dragging_ = true;
  PointerMove(p);
}

void Slider::PointerMove(Vec2 p) {
  if (!dragging_) return;
  const float r = KnobRadius();
  const float span = rect().w - 2 * r;
  if (span <= 0) return;
  SetValue(min + (max - min) * mathf::Clamp01((p.x - rect().x - r) / span));
}

void Slider::PointerUp(Vec2 p, bool) {
  PointerMove(p);
  dragging_ = false;
}

bool Slider::Navigate(NavDirection d) {
  if (d != NavDirection::Left && d != NavDirection::Right) return false;
  const float by = keyStep > 0 ? keyStep : step > 0 ? step : (max - min) / 20;
  SetValue(value_ + (d == NavDirection::Right ? by : -by));
  return true;  // left and right stay with the slider, even at its ends
}

void Slider::Draw(DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  const float ps = pixelScale();
  const float knob = KnobRadius();
  const float trackH = 12 * ps;
  const float cy = r.y + r.h * 0.5f;
  const RectF track{r.x + knob - trackH * 0.5f, cy - trackH * 0.5f, r.w - 2 * knob + trackH, trackH};
  ctx.canvas.FillRoundedRect(track, trackH * 0.5f, ctx.theme.cardInset);
  const float x = r.x + knob + (r.w - 2 * knob) * Fraction();
  ctx.canvas.FillRoundedRect({track.x, track.y, x - track.x + trackH * 0.5f, trackH}, trackH * 0.5f, ctx.theme.primary);
  const float grow = dragging_ ? 1.1f : 1.0f;
  ctx.canvas.FillCircle({x, cy + 2 * ps}, knob * grow, Color(0, 0, 0, 0.2f));
  ctx.canvas.FillCircle({x, cy}, knob * grow, Color::White());
}

}  // namespace rb::gui
