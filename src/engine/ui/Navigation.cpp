/*
 * Sets up the controls that move the focus, chooses which rectangle an arrow leads to, and times
 * the repeats of a held direction. The three parts share no state: a caller reads the controls
 * from Define, feeds each direction's pressed and held flags to a KeyRepeat of its own, and on
 * true passes the rectangles to PickSpatial. The answer is an index into that span, so the caller
 * must keep its widgets in the same order.
 */
#include "engine/ui/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb::gui {

NavControls NavControls::Define(Input& in) {
  NavControls n;
  n.up = in.DefineControl("ui_up");
  n.down = in.DefineControl("ui_down");
  n.left = in.DefineControl("ui_left");
  n.right = in.DefineControl("ui_right");
  n.submit = in.DefineControl("ui_submit");
  n.back = in.DefineControl("ui_back");
  in.BindKey(n.up, Key::Up);
  in.BindKey(n.down, Key::Down);
  in.BindKey(n.left, Key::Left);
  in.BindKey(n.right, Key::Right);
  in.BindGamepadButton(n.up, PadButton::DpadUp);
  in.BindGamepadButton(n.down, PadButton::DpadDown);
  in.BindGamepadButton(n.left, PadButton::DpadLeft);
  in.BindGamepadButton(n.right, PadButton::DpadRight);
  in.BindGamepadAxis(n.up, PadAxis::LeftY, -1, 0.6f);
  in.BindGamepadAxis(n.down, PadAxis::LeftY, 1, 0.6f);
  in.BindGamepadAxis(n.left, PadAxis::LeftX, -1, 0.6f);
  in.BindGamepadAxis(n.right, PadAxis::LeftX, 1, 0.6f);
  in.BindKey(n.submit, Key::Enter);
  in.BindGamepadButton(n.submit, PadButton::A);
  in.BindKey(n.back, Key::Escape);
  in.BindKey(n.back, Key::Backspace);
  in.BindGamepadButton(n.back, PadButton::B);
  // Backspace, Escape and B now drive two controls each, so one press raises both. The reader has
  // to choose which one counts, as Root does by returning early while a widget takes typing.
  n.erase = in.DefineControl("ui_erase");
  n.cancel = in.DefineControl("ui_cancel");
  in.BindKey(n.erase, Key::Backspace);
  in.BindKey(n.cancel, Key::Escape);
  in.BindGamepadButton(n.cancel, PadButton::B);
  return n;
}

int PickSpatial(const RectF& from, NavDirection d, std::span<const RectF> candidates) {
  const bool horizontal = d == NavDirection::Left || d == NavDirection::Right;
  const float sign = (d == NavDirection::Right || d == NavDirection::Down) ? 1.0f : -1.0f;
  // Along the move: from's centre and its leading edge; across it: from's span.
  const Vec2 fc = from.Center();
  const float fromCentre = horizontal ? fc.x : fc.y;
  const float fromEdge = horizontal ? (sign > 0 ? from.Right() : from.x) : (sign > 0 ? from.Bottom() : from.y);
  const float fromLo = horizontal ? from.y : from.x, fromHi = horizontal ? from.Bottom() : from.Right();
  int best = -1, bestInBeam = -1;
  float bestScore = std::numeric_limits<float>::max(), bestBeamScore = bestScore;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const RectF& c = candidates[i];
    if (c.Empty() || c == from) continue;
    const Vec2 cc = c.Center();
    const float centre = horizontal ? cc.x : cc.y;
    if ((centre - fromCentre) * sign <= 0.5f) continue;  // not that way
    const float near = horizontal ? (sign > 0 ? c.x : c.Right()) : (sign > 0 ? c.y : c.Bottom());
    const float extent = horizontal ? c.w : c.h;
    const float along = (near - fromEdge) * sign;
    // Overlapping a little (rows of unequal cards) still counts as lying beyond.
    if (along < -0.5f * std::min(extent, horizontal ? from.w : from.h)) continue;
    const float lo = horizontal ? c.y : c.x, hi = horizontal ? c.Bottom() : c.Right();
    const float gap = std::max(0.0f, std::max(lo - fromHi, fromLo - hi));  // 0 when they overlap sideways
    const float drift = std::fabs((horizontal ? cc.y : cc.x) - (horizontal ? fc.y : fc.x));
    // Distance between the facing edges, plus the sideways gap doubled; the small drift term
    // mainly settles near ties in favour of the better aligned centre.
    const float score = std::max(0.0f, along) + 2.0f * gap + 0.05f * drift;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
    if (gap == 0 && score < bestBeamScore) {
      bestBeamScore = score;
      bestInBeam = static_cast<int>(i);
    }
  }
  // Going right from {0, 0, 100, 50}, a card at {200, 0, 100, 50} scores 100 and one at {110, 60,
  // 100, 50} scores 10 + 20 + 3 = 33, yet the first wins because it overlaps from's rows.
  return bestInBeam >= 0 ? bestInBeam : best;
}

bool KeyRepeat::Step(bool pressed, bool held, float dt) {
  if (pressed) {
    wait_ = firstDelay;
    return true;
  }
  if (!held) {
    wait_ = 0;
    return false;
  }
  wait_ -= dt;
  if (wait_ > 0) return false;
  // Adding keeps the overshoot: 0.01 s left and a 0.05 s frame give -0.04, so the next wait is
  // 0.07, not 0.11.
  wait_ += interval;
  if (wait_ < 0) wait_ = interval;  // a long frame repeats once, not in a burst
  return true;
}

}  // namespace rb::gui
