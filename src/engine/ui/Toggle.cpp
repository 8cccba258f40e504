/*
 * Keeps the state apart from the drawn knob: Set flips the state at once, while Update slides the
 * knob after it and Draw turns the knob's progress into colour and position.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/render/Canvas.h"

namespace rb::gui {

Toggle::Toggle(std::string n, bool on) : Widget(std::move(n)), on_(on), knob_(on ? 1.0f : 0.0f) {}

void Toggle::Set(bool on, bool notify) {
  if (on == on_) return;
  on_ = on;
  if (notify && onChanged) {
    // Called through a copy, so the handler may replace onChanged while it runs.
    auto changed = onChanged;
    changed(on_);
  }
}

void Toggle::PointerUp(Vec2, bool inside) {
  if (inside) Set(!on_);
}

void Toggle::Update(float dt) { knob_ = mathf::MoveTowards(knob_, on_ ? 1.0f : 0.0f, dt / 0.12f); }

void Toggle::Draw(DrawContext& ctx) {
  const RectF& r = rect();
  if (r.Empty()) return;
  const float k = EaseValue(Ease::InOutQuad, knob_);
  ctx.canvas.FillRoundedRect(r, r.h * 0.5f, Color::Lerp(ctx.theme.toggleOff, ctx.theme.primary, k));
  const float radius = r.h * 0.5f - 4 * pixelScale();
  // The knob's centre: on a 60x30 pill it travels from 15 to 45 px past the left edge.
  const float x = r.x + r.h * 0.5f + (r.w - r.h) * k;
  ctx.canvas.FillCircle({x, r.y + r.h * 0.5f + 1.5f * pixelScale()}, radius, Color(0, 0, 0, 0.18f));
  ctx.canvas.FillCircle({x, r.y + r.h * 0.5f}, radius, Color::White());
}

}  // namespace rb::gui
