// Clocks of one world: the scaled game clock, the real clock, frame and physics-step
// lengths and the time scale.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace rb {

class Time {
 public:
  // Scaled game time in seconds; during a physics step, the time of that step.
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double fixedTime() const { return fixedTime_; }
  // Real seconds since the world started (the sum of the real frame times it was given).
  double realtimeSinceStartup() const { return realTime_; }
  double unscaledTime() const { return realTime_; }
  // Scaled length of this frame; during a physics step, the physics step length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  // The scale the game clock runs at: 0 while anything holds the clock, else the one set.
  float timeScale() const { return holders_.empty() ? timeScale_ : 0.0f; }
  // The scale set last, which comes back when the last holder lets go.
  float baseTimeScale() const { return timeScale_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsStepCount() const { return stepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // 0 stops the game clock (and physics); negative values are treated as 0.
  void SetTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }
  // Screens that stop the game whatever runs it (the pause card, the connection-error
  // screen) hold the clock instead of setting the scale to 0, so that neither undoes the
  // other's stop, and a scale set meanwhile (the slow motion of a wave's end) is the one that
  // comes back. Holding twice is one hold; letting go of no hold does nothing.
  void HoldClock(const void* holder) {
    if (holder && std::find(holders_.begin(), holders_.end(), holder) == holders_.end()) holders_.push_back(holder);
  }
  void ReleaseClock(const void* holder) { std::erase(holders_, holder); }
  bool ClockHeld() const { return !holders_.empty(); }
  bool ClockHeldBy(const void* holder) const {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
  }
  // Physics step length in scaled seconds: 1/60 normally, 1/120 in slow motion.
  void SetFixedDeltaTime(float dt) { if (dt > 1e-5f) fixedDeltaTime_ = dt; }
  // Cap of scaled time one frame may cover (a stall does not run a burst of steps).
  void SetMaximumDeltaTime(float dt) { if (dt > 0) maximumDeltaTime_ = dt; }

 private:
  friend class World;
  double time_ = 0;
  double fixedTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 1.0f / 60.0f;
  float timeScale_ = 1.0f;
  std::vector<const void*> holders_;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  uint64_t frameCount_ = 0;
  uint64_t stepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace rb
