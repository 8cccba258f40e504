// The device's clocks: UTC and local wall-clock time, the local time-zone offset, and a
// steady real-time clock since start (which keeps running while the game is in the
// background, unlike the world's frame clocks). Tests replace all of them with a FakeClock.
#pragma once

#include "engine/device/DateTime.h"

namespace rb::device {

DateTime UtcNow();
DateTime LocalNow();
// Minutes east of UTC of the device's time zone right now (+420 for UTC+07:00).
int UtcOffsetMinutes();
// Seconds since the program started, from a clock that never jumps.
double RealTimeSinceStartup();

// While alive, the functions above read this clock instead of the device's. One at a time;
// game thread only.
class FakeClock {
 public:
  explicit FakeClock(DateTime utc, int offsetMinutes = 0, double realTime = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  // Time passes: wall clock and real time move together.
  void Advance(double seconds);
  // The user moves the device clock: only the wall clock changes.
  void SetUtc(DateTime utc) { utc_ = utc; }
  void SetLocal(DateTime local) { utc_ = local.AddMinutes(-offsetMinutes_); }
  void SetOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

  DateTime utc() const { return utc_; }
  int offsetMinutes() const { return offsetMinutes_; }
  double realTime() const { return realTime_; }

 private:
  DateTime utc_;
  int offsetMinutes_;
  double realTime_;
};

}  // namespace rb::device
