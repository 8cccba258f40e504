// The figures of the developer tools' frame-rate display and frame log, worked out from
// the frame clock: once a frame they are given the frame's real length, the time the
// physics steps of that frame took and the number of bodies. Over the last second they
// give the frames a second, the last and the worst frame's time and the mean time of one
// physics step; each whole second of the clock that ends is also summed up once, for the
// frame log's line.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace rb {

struct FrameFigures {
  float fps = 0;             // frames over the time they covered
  int frames = 0;            // in the window
  float lastFrameMs = 0;
  float worstFrameMs = 0;
  float meanFrameMs = 0;
  float physicsStepMs = 0;   // mean time of one physics step
  int physicsSteps = 0;      // in the window
  int bodies = 0, awakeBodies = 0;  // as the last frame left them
};

// One whole second of the clock, [second, second + 1).
struct SecondSummary {
  int64_t second = 0;
  FrameFigures figures;
};

class FrameStats {
 public:
  // `now`: the clock at the frame's end (real seconds); frames of no length (a minimised
  // window's) count for nothing. Returns the summary of the second that just ended, if any
  // (the first of them when a long frame stepped over several).
  std::optional<SecondSummary> Add(double now, float frameSeconds, double physicsSeconds, int physicsSteps, int bodies,
                                   int awakeBodies);
  // The last second up to the newest frame.
  const FrameFigures& figures() const { return figures_; }
  // Seconds that ended with no frame in them, after the summary Add returned (a long frame).
  int64_t skippedSeconds() const { return skipped_; }
  void Reset();

 private:
  struct Sample {
    double end;
    float seconds;
    double physics;
    int steps;
  };
  struct Bucket {
    int64_t second = 0;
    int frames = 0;
    double seconds = 0, worst = 0, physics = 0;
    int steps = 0;
    bool any = false;
  };
  static FrameFigures Sum(const Bucket& b, float last, int bodies, int awake);

  std::deque<Sample> window_;
  FrameFigures figures_;
  Bucket bucket_;
  int64_t skipped_ = 0;
};

}  // namespace rb
