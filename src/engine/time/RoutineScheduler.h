// Runs the timed routines of one world in the frame's phases.
#pragma once

#include <memory>
#include <vector>

#include "engine/time/Routine.h"

namespace rb {

class Time;
class Object;

struct RoutineState {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double due = 0;
  uint64_t registeredFrame = 0;
  uint64_t registeredStep = 0;
  std::function<bool()> pred;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; owner may be null (a free-standing routine).
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle h) const;
  size_t Count() const;

  // Phases of the frame.
  void RunPhysicsStepPhase();  // routines waiting for the next physics step
  void RunFramePhase();        // next frame, seconds, real seconds, conditions
  void RunEndOfFramePhase();

  // Used by the wait objects.
  static RoutineScheduler* Current();
  void SetWait(RoutineState* st, std::coroutine_handle<> leaf, WaitKind kind, double amount, std::function<bool()> pred);

 private:
  void Resume(RoutineState& st);
  void Finish(RoutineState& st);
  void Compact();
  RoutineState* FindState(uint64_t id) const;

  const Time& time_;
  std::vector<std::unique_ptr<RoutineState>> states_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace rb
