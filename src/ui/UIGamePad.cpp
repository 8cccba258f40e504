#include "ui/UIGamePad.h"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {

constexpr UISprite kResting{Color(1, 1, 1, 0.5f), 1.0f};
constexpr UISprite kLit{Color(1, 1, 1, 1), 0.8f};

// A side arrow: a flat triangle pointing away from the middle (dir -1 left, +1 right),
// with a faint darker copy under it for depth.
void DrawArrow(Canvas& c, Vec2 o, float dir, float size, const UISprite& look) {
  const float k = size * look.scale;
  const Vec2 tip{o.x + dir * k, o.y}, top{o.x - dir * k * 0.7f, o.y - k}, bottom{o.x - dir * k * 0.7f, o.y + k};
  const float drop = size * 0.12f;
  const Vec2 shadow[3] = {{tip.x, tip.y + drop}, {top.x, top.y + drop}, {bottom.x, bottom.y + drop}};
  c.FillPolygon(shadow, Color(0, 0, 0, 0.2f * look.color.a));
  const Vec2 pts[3] = {tip, top, bottom};
  c.FillPolygon(pts, look.color);
}

}  // namespace

void UIGamePad::OnPointerDown(int64_t touchId, Vec2 pos, Vec2 screen) {
  if (!mPressed) {
    mTouchID = touchId;
    mPressed = true;
    PlaceKnob(pos, screen);
  }
  UpdateHighlights();
}

void UIGamePad::OnDrag(int64_t touchId, Vec2 pos, Vec2 screen) {
  if (!Holds(touchId)) return;
  PlaceKnob(pos, screen);
  UpdateHighlights();
}

void UIGamePad::OnPointerUp(int64_t touchId) {
  if (!Holds(touchId)) return;  // another finger lifting leaves the stick where it is
  Reset();
}

void UIGamePad::Reset() {
  mPressed = false;
  joystickNum.localPosition = {};
  sprLeft = kResting;
  sprRight = kResting;
}

Vec2 UIGamePad::CenterOnScreen(Vec2 screen) const {
  return {screen.x * 0.5f + center.localPosition.x * screen.x / kReferenceWidth,
          screen.y * 0.5f + center.localPosition.y * screen.y / kReferenceHeight};
}

bool UIGamePad::Covers(Vec2 pos, Vec2 screen) const {
  const float s = screen.y / kReferenceHeight;
  return (pos - CenterOnScreen(screen)).Length() <= (kArrowOffset + 20) * s;
}

void UIGamePad::PlaceKnob(Vec2 pos, Vec2 screen) {
  const Vec2 v = pos - CenterOnScreen(screen);
  const float len = v.Length();
  joystickNum.localPosition = len <= 1e-5f ? Vec2{} : v * (std::min(joystickRadius, len) / len);
}

void UIGamePad::UpdateHighlights() {
  const float x = joystickNum.localPosition.x;
  sprLeft = x < 0 ? kLit : kResting;
  sprRight = x > 0 ? kLit : kResting;
}

Vec2 UIGamePad::Value() const {
  if (!(joystickRadius > 0)) return {};
  return RawValue() / joystickRadius;
}

Vec2 UIGamePad::DrawnHalfSize(float s) const {
  const float reach = std::max(kRingRadius, joystickRadius + kKnobRadius);
  return Vec2(std::max(kArrowOffset + 20, reach + 4), reach + 8) * s;
}

void UIGamePad::Draw(Canvas& c, Vec2 at, float s) const {
  // The base: a faint disc with a ring, like the buttons around it.
  c.FillCircle(at, kRingRadius * s, Color(1, 1, 1, 0.14f));
  c.Ring(at, kRingRadius * s, 3 * s, Color(1, 1, 1, 0.5f));
  c.Ring(at, joystickRadius * 0.45f * s, 2 * s, Color(1, 1, 1, 0.18f));
  DrawArrow(c, {at.x - kArrowOffset * s, at.y}, -1, 17 * s, sprLeft);
  DrawArrow(c, {at.x + kArrowOffset * s, at.y}, +1, 17 * s, sprRight);
  // The knob, with a darker edge under it for depth; brighter while held.
  const Vec2 knob = at + RawValue() * s;
  const float r = kKnobRadius * s;
  c.FillCircle({knob.x, knob.y + 4 * s}, r, Color(0, 0, 0, 0.18f));
  c.FillCircle(knob, r, Color(1, 1, 1, mPressed ? 0.62f : 0.4f));
  c.Ring(knob, r, 3 * s, Color(1, 1, 1, 0.9f));
}

}  // namespace rb
