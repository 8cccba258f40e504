// The toolkit's tweens: a widget's offset, scale or alpha moving from one value to another,
// each tagged with a group number; and the TweenManager that plays every tween of one group
// under a root widget together (a screen's show or hide animation), with a finish callback.
//
// They run on the engine's tween runner (rb::TweenManager) that the widget root owns, in
// real time, so a paused game (time scale 0) still animates its screens.
#pragma once

#include <functional>
#include <vector>

#include "core/Math.h"
#include "engine/time/Tween.h"

namespace rb::gui {

class Widget;

enum class TweenProperty : uint8_t { Position, Scale, Alpha };

struct WidgetTween {
  TweenProperty property = TweenProperty::Alpha;
  // Position: the widget's offset (reference px); Scale and Alpha use x only.
  Vec2 from, to;
  float duration = 0.22f, delay = 0;  // real seconds
  Ease ease = Ease::OutCubic;
  float group = 0;
  TweenHandle running;  // while it plays

  static WidgetTween Alpha(float from, float to, float duration, float group, Ease ease = Ease::OutCubic);
  static WidgetTween Scale(float from, float to, float duration, float group, Ease ease = Ease::OutCubic);
  static WidgetTween Position(Vec2 from, Vec2 to, float duration, float group, Ease ease = Ease::OutCubic);
};

// A wait followed by a sound, played in order when a TweenManager plays.
struct SoundTask {
  enum class Type : uint8_t { PlaySound, Delay };
  Type type = Type::PlaySound;
  std::function<void()> playSound;
  float delay = 0;  // real seconds, after the sound
};

enum class StopAction : uint8_t { Nothing, Disable };

class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(Widget* targets, float group) : tweenTargets(targets), tweenGroup(group) {}
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Its tweens: those of `tweenTargets` and its descendants whose group is within 0.01 of
  // `tweenGroup` (gathered at every call, so widgets added later take part).
  Widget* tweenTargets = nullptr;
  float tweenGroup = 0;
  StopAction stopAction = StopAction::Nothing;  // Disable: hide the tweens' widgets when a play ends
  std::vector<SoundTask> soundTasks;

  // Shows the tweens' widgets and plays every tween from its beginning; `onFinish` is
  // raised once the longest (delay + duration) has passed in real time. A play replaces a
  // running one, whose finish is then never raised.
  void Play(std::function<void()> onFinish = {});
  // Every tween jumps to its end; the running play ends without its finish.
  void StopPlay();
  // Every tween jumps to its beginning; the running play ends without its finish.
  void ResetToBeginning();
  // Shows or hides the tweens' widgets.
  void SetActive(bool active);
  bool animating() const { return animating_; }
  // The longest delay + duration among the tweens (0 with none).
  float Duration() const;

 private:
  struct Member {
    Widget* widget;
    size_t index;
  };
  void Collect(std::vector<Member>& out) const;
  void EndTimer();
  void Finish();
  void PlaySounds(size_t from);

  rb::TweenManager* runner_ = nullptr;
  TweenHandle timer_;
  TweenHandle soundTimer_;
  bool animating_ = false;
  std::function<void()> onFinish_;
};

}  // namespace rb::gui
