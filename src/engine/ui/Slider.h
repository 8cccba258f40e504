// A value between a minimum and a maximum, set by dragging the knob or tapping the track,
// or with left and right while focused. Values are clamped to the range and to its steps;
// a value that is not a number is refused.
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace rb::gui {

class Slider : public Widget {
 public:
  explicit Slider(std::string name = {}, float min = 0, float max = 1, float value = 0);
  float min, max;
  float step = 0;     // 0: any value
  float keyStep = 0;  // left and right move by this (0: a step, or a twentieth of the range)
  std::function<void(float)> onChanged;

  float value() const { return value_; }
  // Clamped and stepped; false (and unchanged) for a value that is not a number.
  bool SetValue(float v, bool notify = true);
  float Fraction() const;

  bool Interactive() const override { return true; }
  bool Focusable() const override { return true; }
  bool KeepsDrag() const override { return true; }
  void PointerDown(Vec2 p) override;
  void PointerMove(Vec2 p) override;
  void PointerUp(Vec2 p, bool inside) override;
  void PointerCancel() override { dragging_ = false; }
  bool Navigate(NavDirection d) override;
  float FocusRadius() const override { return rect().h * 0.5f; }

 protected:
  void Draw(DrawContext& ctx) override;

 private:
  float KnobRadius() const;
  float value_;
  bool dragging_ = false;
};

}  // namespace rb::gui
