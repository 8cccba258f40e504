// Tweens: values that move from one end to another over time with an easing curve
// (sliding arenas, stickmen moved into place, pop-ups growing in, fades).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace rb {

class Time;

enum class Ease : uint8_t {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack, OutElastic, OutBounce
};
float EaseValue(Ease e, float t);

struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

struct TweenSpec {
  float duration = 0.3f;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;  // real time instead of game time
  int loops = 1;          // -1 forever
  bool yoyo = false;      // every other loop runs backwards
  int group = 0;          // tweens can be killed by group
};

class TweenManager {
 public:
  explicit TweenManager(const Time& time) : time_(time) {}

  // apply(p) receives the eased progress, 0 to 1. The tween ends early, silently, when
  // `target` is set and has been destroyed.
  TweenHandle Start(const TweenSpec& spec, std::function<void(float)> apply, Ref<Object> target = {});
  void OnComplete(TweenHandle h, std::function<void()> done);
  // Stops a tween; with complete, jumps to its end and runs its completion.
  void Kill(TweenHandle h, bool complete = false);
  void KillGroup(int group, bool complete = false);
  void KillTarget(const Object* target, bool complete = false);
  bool IsActive(TweenHandle h) const;
  size_t Count() const { return tweens_.size(); }

  void Update();

 private:
  struct Tween {
    uint64_t id;
    TweenSpec spec;
    std::function<void(float)> apply;
    std::function<void()> done;
    Ref<Object> target;
    bool hasTarget;
    double elapsed = 0;
    int loopsDone = 0;
    bool killed = false;
  };
  void Complete(Tween& t);
  Tween* FindTween(uint64_t id);
  const Time& time_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextId_ = 1;
};

}  // namespace rb
