#include "engine/runtime/FramePacer.h"

namespace rb {

void FramePacer::SetFps(int fps) {
  const double period = fps > 0 ? 1.0 / fps : 0;
  if (period == period_) return;
  period_ = period;
  next_ = -1;  // a new schedule from the next frame on
}

double FramePacer::WaitAfterFrame(double now) {
  if (period_ <= 0) return 0;
  if (next_ < 0) next_ = now;
  next_ += period_;
  const double wait = next_ - now;
  if (wait >= 0) return wait;
  if (wait < -period_) next_ = now;  // far behind (a stall, a slow machine): start afresh
  return 0;
}

}  // namespace rb
