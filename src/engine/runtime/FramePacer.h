// How often a windowed game draws: a frame cap that sleeps between frames, so the game takes
// the processor only for the frames it shows (a display's vertical sync alone does not: the
// software renderer and many drivers never wait for it).
#pragma once

namespace rb {

// At most `fps` frames a second (0: no cap); with `vsync` each frame is also shown at the
// display's next refresh.
struct FramePacing {
  int fps = 60;
  bool vsync = false;
  bool operator==(const FramePacing&) const = default;
};

// The waits of a frame cap. Frames start every 1/fps seconds on a steady schedule; a frame
// that ends late lets the next one start at once, and one more than a whole frame late drops
// the schedule instead of rushing the frames after it to catch up.
class FramePacer {
 public:
  void SetFps(int fps);
  double period() const { return period_; }
  // `now` is when a frame ended (seconds on any steady clock): how long to sleep before the
  // next one starts.
  double WaitAfterFrame(double now);

 private:
  double period_ = 0;
  double next_ = -1;  // when the next frame is due; -1 before the first
};

}  // namespace rb
