// The frame cap's sleeps: frames start on a steady schedule whatever each one costs, a late
// frame lets the next start at once, and a stall never makes the frames after it rush.
#include <gtest/gtest.h>

#include "engine/runtime/FramePacer.h"

namespace rb {
namespace {

// Frames that each take `work` seconds, paced by `p`: when each one started.
std::vector<double> Starts(FramePacer& p, double work, int frames, double start = 0) {
  std::vector<double> starts;
  double now = start;
  for (int i = 0; i < frames; ++i) {
    starts.push_back(now);
    now += work;
    now += p.WaitAfterFrame(now);
  }
  return starts;
}

TEST(FramePacer, FramesStartEveryPeriodWhateverTheyCost) {
  for (double work : {0.001, 0.008, 0.016}) {
    FramePacer p;
    p.SetFps(60);
    // The schedule starts when the first frame ends.
    const std::vector<double> s = Starts(p, work, 62);
    EXPECT_NEAR(s.back() - s[1], 1.0, 1e-9) << work << " s a frame: 60 frames a second";
  }
  FramePacer thirty;
  thirty.SetFps(30);
  const double wait = thirty.WaitAfterFrame(0.002);
  EXPECT_NEAR(wait, 1.0 / 30, 1e-9) << "the first frame's wait counts from its end";
  EXPECT_NEAR(thirty.WaitAfterFrame(1.0 / 30 + 0.004), 1.0 / 30 - 0.002, 1e-9);
}

TEST(FramePacer, LateFramesStartTheNextAtOnceAndAStallDropsTheSchedule) {
  FramePacer p;
  p.SetFps(50);  // 20 ms
  EXPECT_NEAR(p.WaitAfterFrame(0.0), 0.020, 1e-9);
  EXPECT_EQ(p.WaitAfterFrame(0.050), 0) << "the next was due at 0.040: it starts at once";
  EXPECT_NEAR(p.WaitAfterFrame(0.055), 0.005, 1e-9) << "and the schedule (due at 0.060) holds";
  EXPECT_EQ(p.WaitAfterFrame(0.500), 0) << "a stall";
  EXPECT_NEAR(p.WaitAfterFrame(0.505), 0.015, 1e-9) << "a fresh schedule from the stall, no burst to catch up";
}

TEST(FramePacer, NoCapNeverSleepsAndANewCapStartsAFreshSchedule) {
  FramePacer p;
  p.SetFps(0);
  EXPECT_EQ(p.WaitAfterFrame(1.0), 0);
  p.SetFps(60);
  p.WaitAfterFrame(10.0);
  p.SetFps(30);
  EXPECT_NEAR(p.WaitAfterFrame(10.001), 1.0 / 30, 1e-9);
}

}  // namespace
}  // namespace rb
