/*
 * Runs timed animations that feed an eased value to a callback. Start only queues a tween; Update
 * advances its elapsed time, turns that into progress from 0 to 1, bends it with EaseValue and
 * calls apply. Complete gives the final value and then calls done, whether the tween ran out or
 * was killed with complete set. Killed tweens are only flagged, and Update erases them after its
 * loop, so callbacks can kill or start tweens.
 */
#include "engine/time/Tween.h"

#include <cmath>

#include "core/Math.h"
#include "engine/time/Time.h"

namespace rb {

float EaseValue(Ease e, float t) {
  t = mathf::Clamp01(t);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutElastic: {
      // The decay term never reaches zero, so the formula would end near 1.0005 instead of exactly
      // 1.
      if (t == 0 || t == 1) return t;
      constexpr float c4 = (2 * kPi) / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::OutBounce: {
      constexpr float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      // Each later arc shifts t to its own centre: t = 0.5 becomes about -0.045 and gives 0.7656.
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

TweenHandle TweenManager::Start(const TweenSpec& spec, std::function<void(float)> apply, Ref<Object> target) {
  auto t = std::make_unique<Tween>();
  t->id = nextId_++;
  t->spec = spec;
  t->apply = std::move(apply);
  // Tells a tween that never had a target from one whose target is gone, which ends without
  // further callbacks.
  t->hasTarget = static_cast<bool>(target);
  t->target = target;
  TweenHandle h{t->id};
  tweens_.push_back(std::move(t));
  return h;
}

TweenManager::Tween* TweenManager::FindTween(uint64_t id) {
  for (auto& t : tweens_) {
    if (t->id == id && !t->killed) return t.get();
  }
  return nullptr;
}

void TweenManager::OnComplete(TweenHandle h, std::function<void()> done) {
  if (Tween* t = FindTween(h.id)) t->done = std::move(done);
}

bool TweenManager::IsActive(TweenHandle h) const {
  for (auto& t : tweens_) {
    if (t->id == h.id) return !t->killed;
  }
  return false;
}

void TweenManager::Complete(Tween& t) {
  if (t.killed) return;
  // Set before the callbacks, so killing this tween from inside them doesn't complete it twice.
  t.killed = true;
  if (t.hasTarget && !t.target) return;
  // An even number of yoyo passes finishes where it began: 2 loops run 0 to 1 to 0, while 3 end at
  // 1.
  bool backwards = t.spec.yoyo && (t.spec.loops > 0) && (t.spec.loops % 2 == 0);
  if (t.apply) t.apply(backwards ? EaseValue(t.spec.ease, 0) : EaseValue(t.spec.ease, 1));
  if (t.done) {
    auto done = std::move(t.done);
    done();
  }
}

void TweenManager::Kill(TweenHandle h, bool complete) {
  if (Tween* t = FindTween(h.id)) {
    if (complete) Complete(*t);
    t->killed = true;
  }
}

void TweenManager::KillGroup(int group, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.killed || t.spec.group != group) continue;
    if (complete) Complete(t);
    t.killed = true;
  }
}

void TweenManager::KillTarget(const Object* target, bool complete) {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = *tweens_[i];
    if (t.killed || t.target.Get() != target) continue;
    if (complete) Complete(t);
    t.killed = true;
  }
}

void TweenManager::Update() {
  // Tweens started by callbacks in this loop first advance in the next Update.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.killed) continue;
    if (t.hasTarget && !t.target) { t.killed = true; continue; }
    float dt = t.spec.unscaled ? time_.unscaledDeltaTime() : time_.deltaTime();
    t.elapsed += dt;
    double local = t.elapsed - t.spec.delay;
    if (local < 0) continue;
    float dur = t.spec.duration > 1e-6f ? t.spec.duration : 1e-6f;
    // One long frame can cover several passes: with duration 0.5, endless loops and local 1.2, two
    // passes are taken off and 0.2 remains, so p is 0.4. A negative loops value repeats endlessly;
    // 0 and 1 both play once.
    while (local >= dur && !t.killed) {
      ++t.loopsDone;
      if (t.spec.loops >= 0 && t.loopsDone >= t.spec.loops) {
        Complete(t);
        break;
      }
      t.elapsed -= dur;
      local -= dur;
    }
    // Complete has already applied the end value, which another apply would overwrite.
    if (t.killed) continue;
    float p = static_cast<float>(local / dur);
    if (t.spec.yoyo && (t.loopsDone % 2 == 1)) p = 1 - p;
    if (t.apply) t.apply(EaseValue(t.spec.ease, p));
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->killed; });
}

}  // namespace rb
