// What a countdown writes into: a text on some screen. The user-interface toolkit wraps its
// labels in this; a countdown ends by itself once a label reports it is gone.
#pragma once

#include <string>
#include <string_view>

namespace rb {

class TimeLabel {
 public:
  virtual ~TimeLabel() = default;
  virtual void SetText(std::string_view text) = 0;
  virtual void Show() {}
  // Shown in the scene (the countdown to the next day stops when its label is hidden).
  virtual bool IsShown() const { return true; }
  // The label still exists.
  virtual bool IsAlive() const { return true; }
};

// A label that only keeps its text (tests, and screens that read it each frame).
class TextTimeLabel : public TimeLabel {
 public:
  void SetText(std::string_view t) override { text = t; ++writes; }
  void Show() override { shown = true; }
  bool IsShown() const override { return shown; }
  bool IsAlive() const override { return alive; }
  std::string text;
  int writes = 0;
  bool shown = false;
  bool alive = true;
};

}  // namespace rb
