/*
 * Keeps two running tallies from one call a frame. Add drops samples older than the window and
 * re-sums the rest into the live figures, while a separate bucket gathers the current whole second
 * and is handed back once when a frame ends in another second. Both tallies go through Sum, so
 * their figures are worked out alike.
 */
#include "engine/runtime/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {
constexpr double kWindow = 1.0;  // seconds of frames the display sums up
}

FrameFigures FrameStats::Sum(const Bucket& b, float last, int bodies, int awake) {
  FrameFigures f;
  f.frames = b.frames;
  // Divides by the summed frame lengths, not by the window: 30 frames of 0.02 s give 30 / 0.6 =
  // 50.
  f.fps = b.seconds > 0 ? static_cast<float>(b.frames / b.seconds) : 0;
  f.lastFrameMs = last * 1000.0f;
  f.worstFrameMs = static_cast<float>(b.worst * 1000.0);
  f.meanFrameMs = b.frames > 0 ? static_cast<float>(b.seconds * 1000.0 / b.frames) : 0;
  f.physicsSteps = b.steps;
  f.physicsStepMs = b.steps > 0 ? static_cast<float>(b.physics * 1000.0 / b.steps) : 0;
  f.bodies = bodies;
  f.awakeBodies = awake;
  return f;
}

std::optional<SecondSummary> FrameStats::Add(double now, float frameSeconds, double physicsSeconds, int physicsSteps,
                                             int bodies, int awakeBodies) {
  // Written as a negated comparison so that a NaN length is refused too; the figures then stay as
  // they were.
  if (!(frameSeconds > 0) || !std::isfinite(now)) return std::nullopt;
  window_.push_back({now, frameSeconds, physicsSeconds, physicsSteps});
  while (!window_.empty() && window_.front().end <= now - kWindow) window_.pop_front();
  Bucket w;
  for (const Sample& s : window_) {
    ++w.frames;
    w.seconds += s.seconds;
    w.worst = std::max<double>(w.worst, s.seconds);
    w.physics += s.physics;
    w.steps += s.steps;
  }
  figures_ = Sum(w, frameSeconds, bodies, awakeBodies);

  // A frame belongs to the second its end falls in.
  const auto second = static_cast<int64_t>(std::floor(now));
  std::optional<SecondSummary> ended;
  if (bucket_.any && second != bucket_.second) {
    ended = SecondSummary{bucket_.second, Sum(bucket_, 0, bodies, awakeBodies)};
    ended->figures.lastFrameMs = 0;
    // From second 3 to a frame ending at 6.2 this gives 6 - 3 - 1 = 2; the max keeps it at zero if
    // the clock steps back.
    skipped_ = std::max<int64_t>(0, second - bucket_.second - 1);
    bucket_ = Bucket{};
  } else {
    skipped_ = 0;
  }
  if (!bucket_.any) {
    bucket_.any = true;
    bucket_.second = second;
  }
  ++bucket_.frames;
  bucket_.seconds += frameSeconds;
  bucket_.worst = std::max<double>(bucket_.worst, frameSeconds);
  bucket_.physics += physicsSeconds;
  bucket_.steps += physicsSteps;
  return ended;
}

void FrameStats::Reset() { *this = FrameStats(); }

}  // namespace rb
