/*
 * Time is read from the system clocks unless a FakeClock has registered itself in one shared
 * atomic pointer, which the readers check first. The fake's constructor sets that pointer and its
 * destructor clears it. Local time is built from the UTC and offset readings, so it follows a fake
 * without a check of its own.
 */
#include "engine/device/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

#include "core/Log.h"

namespace rb::device {

namespace {
std::atomic<FakeClock*> gFake{nullptr};
const auto gStart = std::chrono::steady_clock::now();
}  // namespace

DateTime UtcNow() {
  if (FakeClock* f = gFake.load()) return f->utc();
  auto since = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds since 1970 divided by 100 give ticks: 1,500 ns becomes 15.
  int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return DateTime::FromUnixTicks(ticks);
}

int UtcOffsetMinutes() {
  if (FakeClock* f = gFake.load()) return f->offsetMinutes();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

DateTime LocalNow() { return UtcNow().AddMinutes(UtcOffsetMinutes()); }

double RealTimeSinceStartup() {
  if (FakeClock* f = gFake.load()) return f->realTime();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
}

FakeClock::FakeClock(DateTime utc, int offsetMinutes, double realTime)
    : utc_(utc), offsetMinutes_(offsetMinutes), realTime_(realTime) {
  FakeClock* expected = nullptr;
  if (!gFake.compare_exchange_strong(expected, this)) log::Error("device: a second FakeClock was ignored");
}

FakeClock::~FakeClock() {
  // Clears the pointer only if it holds this clock, so destroying an ignored second one leaves the
  // first in force.
  FakeClock* expected = this;
  gFake.compare_exchange_strong(expected, nullptr);
}

void FakeClock::Advance(double seconds) {
  utc_ = utc_.AddSeconds(seconds);
  realTime_ += seconds;
}

}  // namespace rb::device
