// Moving the focus with the keyboard or a gamepad: the named controls that drive it and the
// spatial rule that picks where an arrow or the d-pad goes.
#pragma once

#include <span>

#include "engine/input/Input.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

// Arrows, the d-pad and the left stick move; Enter and the pad's A press; Escape,
// Backspace and the pad's B go back. While a text field is being edited, Backspace erases
// and Escape (or B) cancels instead. Defining them twice gives the same controls.
struct NavControls {
  ControlId up, down, left, right, submit, back;
  ControlId erase, cancel;
  static NavControls Define(Input& input);
};

// The candidate the focus goes to from `from` in direction `d`, or -1 when none lies that
// way. A candidate must lie beyond `from` in that direction. The nearest one straight that
// way (overlapping `from` across the move) wins; with none, the nearest at all, where being
// off to the side counts twice its distance.
int PickSpatial(const RectF& from, NavDirection d, std::span<const RectF> candidates);

// Held directions repeat: the first move at the press, then after `firstDelay` every
// `interval` (real seconds).
class KeyRepeat {
 public:
  float firstDelay = 0.42f, interval = 0.11f;
  // True when the held direction should move now.
  bool Step(bool pressed, bool held, float dt);

 private:
  float wait_ = 0;
};

}  // namespace rb::gui
