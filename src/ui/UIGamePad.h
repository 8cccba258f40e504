// The on-screen stick: a knob a finger drags inside a ring, and two side arrows that light
// up while the knob leans their way. The finger that pressed it owns it until it lifts;
// other fingers neither move nor release it. Its value is the knob's offset, -1..1 each
// way at full reach.
//
// Places are in the screen's pixel directions (x right, y down). The stick's middle is
// kept relative to the screen's middle in the 1280x720 reference layout, so it stays in
// the same part of any screen; the knob's offset is in screen pixels from that middle.
#pragma once

#include <cstdint>

#include "core/Math.h"
#include "engine/render/Canvas.h"

namespace rb {

// A placed piece of a screen widget.
struct UITransform {
  Vec2 localPosition;
};

// A drawn piece of a screen widget: its tint (alpha included) and scale.
struct UISprite {
  Color color{1, 1, 1, 0.5f};
  float scale = 1;
};

class UIGamePad {
 public:
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
  // Drawn sizes at 720 p: the ring, the knob, and how far out the side arrows sit.
  static constexpr float kRingRadius = 100, kKnobRadius = 40, kArrowOffset = 136;

  int64_t mTouchID = 0;  // the pointer that holds the stick (valid while mPressed)
  bool mPressed = false;
  UITransform center{{-410, 230}};  // reference pixels from the screen's middle: lower left
  UITransform joystickNum;          // the knob: pixels from the centre
  float joystickRadius = 80;        // the knob's reach in pixels
  UISprite sprLeft, sprRight;

  // The pointer events; `screen` is the screen's size in pixels, positions are in pixels.
  void OnPointerDown(int64_t touchId, Vec2 pos, Vec2 screen);
  void OnDrag(int64_t touchId, Vec2 pos, Vec2 screen);
  void OnPointerUp(int64_t touchId);

  Vec2 RawValue() const { return joystickNum.localPosition; }
  Vec2 Value() const;

  // True for the pointer that holds the stick: its moves drag the knob and never tap a
  // button on the way.
  bool Holds(int64_t touchId) const { return mPressed && mTouchID == touchId; }
  // Where the stick's middle is on a screen of this size.
  Vec2 CenterOnScreen(Vec2 screen) const;
  // Whether a press at this point grabs the stick (the ring, the arrows and some slack).
  bool Covers(Vec2 pos, Vec2 screen) const;
  // Lets go whatever holds it (the controls were hidden).
  void Reset();

  // Draws the stick with its middle at `at`; `s` is the screen's scale (1 at 720 p).
  void Draw(Canvas& canvas, Vec2 at, float s) const;
  // Half the size of the box all of that fits in, the knob at full reach included.
  Vec2 DrawnHalfSize(float s) const;

 private:
  void PlaceKnob(Vec2 pos, Vec2 screen);
  void UpdateHighlights();
};

}  // namespace rb
