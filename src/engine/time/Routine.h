// Timed routines: C++20 coroutines that belong to a component and wait on game time.
//
//   Routine Countdown() {
//     co_await WaitSeconds(0.4f);       // scaled game time (stretches in slow motion, stops at 0)
//     co_await WaitRealSeconds(1.0f);   // the world's real time: the frames' unscaled lengths
//     co_await WaitWallSeconds(3.0f);   // the device's steady clock, however fast frames run
//     co_await NextPhysicsStep();       // after the next physics-step hooks
//     co_await NextFrame();
//     co_await EndOfFrame();            // after the frame is drawn
//     co_await WaitUntil([&]{ return done; });
//     co_await OtherRoutine();          // runs a nested routine to its end
//   }
//   handle = StartRoutine(Countdown());
//
// The world's real time stands still while the window is minimised and runs at the fixed
// frame step in headless runs (far faster than the clock on the wall), so whatever paces
// requests to the outside world waits on the device's steady clock instead; it is checked
// once a frame, like every wait.
//
// A routine runs at once up to its first wait. It stops when its owner is disabled or
// destroyed, or when stopped by its handle; stopping destroys its frame (and nested ones).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rb {

class Component;
struct RoutineState;

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, WallSeconds, NextFrame, PhysicsStep, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine inside another runs it as part of the same routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    h_.promise().root = parent.promise().root;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

namespace detail {
// Records what the routine waits for; defined with the scheduler.
void SetWait(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
             std::function<bool()> pred);
}  // namespace detail

struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::Seconds, seconds, {}); }
  float seconds;
};
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::RealSeconds, seconds, {}); }
  float seconds;
};
struct WaitWallSeconds : WaitBase {
  explicit WaitWallSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::WallSeconds, seconds, {}); }
  float seconds;
};
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::NextFrame, 0, {}); }
};
struct NextPhysicsStep : WaitBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::PhysicsStep, 0, {}); }
};
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::EndOfFrame, 0, {}); }
};
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const { return pred && pred(); }
  void await_suspend(Routine::Handle h) { detail::SetWait(h.promise().root, h, WaitKind::Until, 0, pred); }
  std::function<bool()> pred;
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> p) : WaitUntil([q = std::move(p)] { return !q(); }) {}
};

// Weak handle of a started routine: stopping a finished or stopped routine does nothing.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace rb
