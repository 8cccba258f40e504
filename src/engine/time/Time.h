// Clocks of one world: the scaled game clock, the real clock, frame and physics-step
// lengths and the time scale.
#pragma once

#include <cstdint>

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
  float timeScale() const { return timeScale_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t physicsStepCount() const { return stepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // 0 stops the game clock (and physics); negative values are treated as 0.
  void SetTimeScale(float s) { timeScale_ = s > 0 ? s : 0; }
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
  float maximumDeltaTime_ = 1.0f / 3.0f;
  uint64_t frameCount_ = 0;
  uint64_t stepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace rb
