// A screen or pop-up: a widget that shows and hides with tweens. Show plays the show
// tweens (group 1) and Hide the hide tweens (group 2) of the screen and its descendants;
// the screen stays drawn until its hide animation has finished.
//
// A modal screen (every pop-up) takes all the input while it is shown: presses, the focus
// and Back go to it and to nothing under it. While a screen is still animating in, its
// widgets take no presses, so a tap meant for what was there before does not land on it.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTween.h"

namespace rb::gui {

constexpr float kShowGroup = 1;
constexpr float kHideGroup = 2;

class Screen : public Widget {
 public:
  explicit Screen(std::string name = {});
  ~Screen() override;

  TweenManager tweenManagerShow{this, kShowGroup};
  TweenManager tweenManagerHide{this, kHideGroup};
  bool modal = false;
  // The screen reads the keyboard and the gamepads itself (each player with their own
  // controls): while it has the input, the focus does not move, Enter and A press nothing
  // and Back is not called. Pointers work as on any screen.
  bool ownsKeys = false;
  std::string defaultFocus;  // the widget focused when the screen gets the input
  std::function<void()> onShown;   // the show animation has finished
  std::function<void()> onHidden;  // the hide animation has finished (the screen is no longer drawn)

  // Ignored while shown or while the show animation runs.
  void Show();
  // Ignored while hidden or while the hide animation runs.
  void Hide();
  // At once, with no animation (the shown or hidden end of every tween).
  void SetShown(bool shown);
  bool IsShown() const { return shown_; }
  bool Animating() const { return tweenManagerShow.animating() || tweenManagerHide.animating(); }
  // Shown and no longer animating in.
  bool AcceptsInput() const { return shown_ && !tweenManagerShow.animating(); }

  // The toolkit's usual entrance and exit: a scale from 0.9 with a fade in, a quicker fade
  // out, on `w` (the card of a pop-up, the root of a screen).
  static void AddDefaultTweens(Widget& w, const Theme& theme);

 protected:
  void OnAttached() override;

 private:
  bool shown_ = true;
};

}  // namespace rb::gui
