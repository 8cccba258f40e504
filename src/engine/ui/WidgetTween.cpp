/*
 * Plays the tweens of one group as a single animation. Each operation gathers the matching tweens
 * anew; Play starts one runner tween for each, plus a timer as long as the longest, whose
 * completion leads to Finish and the callback. Sounds follow a chain of timers of their own beside
 * it. Without a root there is no runner, so Play puts every tween at its end and finishes before
 * it returns.
 */
#include "engine/ui/WidgetTween.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Root.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

WidgetTween WidgetTween::Alpha(float from, float to, float duration, float group, Ease ease) {
  // Filled by position, so the values must follow the order of WidgetTween's fields; the 0 after
  // the duration is the delay.
  return {TweenProperty::Alpha, {from, 0}, {to, 0}, duration, 0, ease, group, {}};
}

WidgetTween WidgetTween::Scale(float from, float to, float duration, float group, Ease ease) {
  return {TweenProperty::Scale, {from, 0}, {to, 0}, duration, 0, ease, group, {}};
}

WidgetTween WidgetTween::Position(Vec2 from, Vec2 to, float duration, float group, Ease ease) {
  return {TweenProperty::Position, from, to, duration, 0, ease, group, {}};
}

namespace {

// Hidden widgets are gathered too, which is what lets Play show them again.
void CollectFrom(Widget& w, float group, std::vector<std::pair<Widget*, size_t>>& out) {
  for (size_t i = 0; i < w.tweens.size(); ++i) {
    if (std::fabs(w.tweens[i].group - group) < 0.01f) out.emplace_back(&w, i);
  }
  for (auto& c : w.children()) CollectFrom(*c, group, out);
}

// Negative or non-finite parts count as 0: a duration of 0.2 with a delay of -1 lasts 0.2 s.
float Length(const WidgetTween& t) {
  const float d = std::isfinite(t.duration) ? std::max(0.0f, t.duration) : 0.0f;
  const float delay = std::isfinite(t.delay) ? std::max(0.0f, t.delay) : 0.0f;
  return d + delay;
}

}  // namespace

// The timers' callbacks hold `this`, so they must not outlive the manager.
TweenManager::~TweenManager() { EndTimer(); }

// A member is a widget and an index into its tweens, valid only until that list or the tree
// changes.
void TweenManager::Collect(std::vector<Member>& out) const {
  out.clear();
  if (!tweenTargets) return;
  std::vector<std::pair<Widget*, size_t>> found;
  CollectFrom(*tweenTargets, tweenGroup, found);
  for (auto& [w, i] : found) out.push_back({w, i});
}

float TweenManager::Duration() const {
  std::vector<Member> members;
  Collect(members);
  float longest = 0;
  for (const Member& m : members) longest = std::max(longest, Length(m.widget->tweens[m.index]));
  return longest;
}

// Stops the finish and sound timers only; the members' own tweens are left to the callers.
void TweenManager::EndTimer() {
  if (runner_) {
    if (timer_) runner_->Kill(timer_);
    if (soundTimer_) runner_->Kill(soundTimer_);
  }
  timer_ = soundTimer_ = {};
  animating_ = false;
}

void TweenManager::Play(std::function<void()> onFinish) {
  onFinish_ = std::move(onFinish);
  std::vector<Member> members;
  Collect(members);
  // Comes before runner_ is replaced, because the old timers belong to the old runner.
  EndTimer();
  Root* root = tweenTargets ? tweenTargets->root() : nullptr;
  runner_ = root ? &root->tweens() : nullptr;
  float longest = 0;
  for (const Member& m : members) {
    Widget* w = m.widget;
    WidgetTween& t = w->tweens[m.index];
    w->visible = true;
    if (t.running && runner_) runner_->Kill(t.running);
    t.running = {};
    w->ApplyTween(t, EaseValue(t.ease, 0));  // from the beginning, also through a delay
    longest = std::max(longest, Length(t));
    if (!runner_) {
      w->ApplyTween(t, EaseValue(t.ease, 1));
      continue;
    }
    TweenSpec spec;
    spec.duration = std::isfinite(t.duration) ? std::max(0.0f, t.duration) : 0.0f;
    // What remains of Length is the delay, with a negative or non-finite one already turned into
    // 0.
    spec.delay = Length(t) - spec.duration;
    spec.ease = t.ease;
    spec.unscaled = true;
    const WidgetTween values = t;  // the lambda keeps its own copy: the list may change
    t.running = runner_->Start(spec, [w, values](float p) { w->ApplyTween(values, p); });
  }
  // An empty group plays no sounds, though its finish is still raised.
  if (!members.empty()) PlaySounds(0);
  if (!runner_) {
    // Not in a tree that runs tweens: everything is at its end already.
    Finish();
    return;
  }
  animating_ = true;
  TweenSpec wait;
  wait.duration = longest;
  wait.ease = Ease::Linear;
  wait.unscaled = true;
  // A tween without a value callback serves as a plain timer.
  timer_ = runner_->Start(wait, nullptr);
  runner_->OnComplete(timer_, [this] {
    timer_ = {};
    Finish();
  });
}

void TweenManager::Finish() {
  // Hides before the callback runs, so a callback that shows the widgets again has the last word.
  if (stopAction == StopAction::Disable) SetActive(false);
  animating_ = false;
  if (onFinish_) {
    // Emptied before the call, so the callback may start another Play whose own finish is not
    // overwritten.
    auto done = std::move(onFinish_);
    onFinish_ = nullptr;
    done();
  }
}

void TweenManager::PlaySounds(size_t from) {
  for (size_t i = from; i < soundTasks.size(); ++i) {
    const SoundTask& task = soundTasks[i];
    if (task.type == SoundTask::Type::PlaySound && task.playSound) task.playSound();
    if (task.delay > 0 && runner_ && i + 1 < soundTasks.size()) {
      TweenSpec wait;
      wait.duration = task.delay;
      wait.unscaled = true;
      soundTimer_ = runner_->Start(wait, nullptr);
      runner_->OnComplete(soundTimer_, [this, i] {
        soundTimer_ = {};
        PlaySounds(i + 1);
      });
      return;
    }
  }
}

// Does not go through Finish, so the widgets end up visible even when stopAction is Disable.
void TweenManager::StopPlay() {
  std::vector<Member> members;
  Collect(members);
  for (const Member& m : members) {
    WidgetTween& t = m.widget->tweens[m.index];
    if (t.running && runner_) runner_->Kill(t.running);
    t.running = {};
    m.widget->visible = true;
    m.widget->ApplyTween(t, EaseValue(t.ease, 1));
  }
  EndTimer();
}

void TweenManager::ResetToBeginning() {
  std::vector<Member> members;
  Collect(members);
  for (const Member& m : members) {
    WidgetTween& t = m.widget->tweens[m.index];
    if (t.running && runner_) runner_->Kill(t.running);
    t.running = {};
    m.widget->visible = true;
    m.widget->ApplyTween(t, EaseValue(t.ease, 0));
  }
  EndTimer();
}

// Touches only widgets that carry a tween of the group, not everything under tweenTargets.
void TweenManager::SetActive(bool active) {
  std::vector<Member> members;
  Collect(members);
  for (const Member& m : members) m.widget->visible = active;
}

}  // namespace rb::gui
