// The app's click guard: a button passes once, then not again until its delay has passed
// (0.1 s for most buttons, 0.5 s for Play, Fight and the end screen's). Each pass plays the
// click feedback (a short vibration when "Vibration" is on, then the click sound).
#pragma once

#include <functional>

namespace rb {

class App {
 public:
  // False while `button` is locked; otherwise locks it for `timeDelay` seconds of real
  // time, plays the click and returns true.
  static bool CanClick(const void* button, float timeDelay);
  // Runs `action` after `time` seconds of real time (whole milliseconds, truncated), on the
  // game thread; with no world to run it in, at once.
  static void DelayCallBack(std::function<void()> action, float time);
  // Every lock let go (a new scene, tests).
  static void Reset();
};

}  // namespace rb
