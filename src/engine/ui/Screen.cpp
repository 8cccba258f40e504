#include "engine/ui/Screen.h"

namespace rb::gui {

Screen::Screen(std::string n) : Widget(std::move(n)) {}

Screen::~Screen() {
  tweenManagerShow.StopPlay();
  tweenManagerHide.StopPlay();
}

void Screen::Show() {
  if (shown_ || tweenManagerShow.animating()) return;
  shown_ = true;
  visible = true;
  // The hide tweens start from the shown state, so their beginning undoes a hide even
  // for a screen that has no show tweens.
  tweenManagerHide.ResetToBeginning();
  tweenManagerShow.ResetToBeginning();
  tweenManagerShow.Play([this] {
    if (onShown) onShown();
  });
}

void Screen::Hide() {
  if (!shown_ || tweenManagerHide.animating()) return;
  shown_ = false;
  tweenManagerShow.StopPlay();
  if (tweenManagerHide.Duration() <= 0) {
    visible = false;
    if (onHidden) onHidden();
    return;
  }
  tweenManagerHide.Play([this] {
    visible = false;
    if (onHidden) onHidden();
  });
}

void Screen::SetShown(bool shown) {
  if (shown) {
    tweenManagerHide.ResetToBeginning();
    tweenManagerShow.StopPlay();
  } else {
    tweenManagerShow.StopPlay();
    tweenManagerHide.StopPlay();
  }
  shown_ = shown;
  visible = shown;
}

void Screen::OnAttached() {
  // The animations run on the root's tween runner: a screen that changes roots ends them
  // where its state says.
  SetShown(shown_);
}

void Screen::AddDefaultTweens(Widget& w, const Theme& t) {
  w.tweens.push_back(WidgetTween::Scale(t.showFromScale, 1, t.showTime, kShowGroup, Ease::OutBack));
  w.tweens.push_back(WidgetTween::Alpha(0, 1, t.showTime * 0.8f, kShowGroup));
  w.tweens.push_back(WidgetTween::Scale(1, 0.96f, t.hideTime, kHideGroup, Ease::InQuad));
  w.tweens.push_back(WidgetTween::Alpha(1, 0, t.hideTime, kHideGroup, Ease::InQuad));
}

}  // namespace rb::gui
