/*
 * Keeps a target fraction and a shown one that follows it in Update; Draw uses only the shown one.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"

namespace rb::gui {

ProgressBar::ProgressBar(std::string n) : Widget(std::move(n)), fill(CurrentTheme().primary), track(CurrentTheme().cardInset) {}

void ProgressBar::SetValue(float v, bool instant) {
  value_ = std::isfinite(v) ? mathf::Clamp01(v) : 0.0f;
  if (instant || !smooth) shown_ = value_;
}

void ProgressBar::Update(float dt) {
  shown_ = smooth ? mathf::MoveTowards(shown_, value_, dt * speed) : value_;
}

void ProgressBar::Draw(DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  const float rad = r.h * 0.5f;
  ctx.canvas.FillRoundedRect(r, rad, track);
  if (shown_ <= 0.001f) return;
  // Never narrower than the bar is high, so the round ends keep their shape: a 200 by 20 bar at
  // 0.05 fills 20 px, not 10.
  ctx.canvas.FillRoundedRect({r.x, r.y, std::max(r.h, r.w * shown_), r.h}, rad, fill);
}

}  // namespace rb::gui
