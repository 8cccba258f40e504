// The root of a widget tree and the frame of the toolkit: every frame it lays the tree out
// for the screen, runs the widgets' tweens (in real time), hands pointers, the mouse wheel
// and the keyboard or gamepad to the widgets, and draws them with the focus ring on top.
//
// Input rules:
// - A press goes to the deepest interactive widget under it within the screen that has the
//   input (the top-most shown modal screen among top()'s children, else the whole tree);
//   that widget keeps the pointer until it lifts. A drag that moves far enough along a
//   scroll list hands the pointer over to the list (the pressed button then does nothing).
// - Arrows, the d-pad and the left stick move the focus spatially among the focusable,
//   enabled, shown widgets of that screen; Enter or A presses the focused widget; Escape
//   or B calls the screen's onBack. The first direction after pointer use only shows the
//   ring; pointer use hides it again.
// - The mouse wheel turns the list under the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/Widget.h"

namespace rb {
class Canvas;
class Input;
class SpriteLibrary;
}  // namespace rb

namespace rb::gui {

class Screen;

class Root {
 public:
  // Tweens and widget updates run on `clock`'s real time.
  explicit Root(const Time& clock);
  ~Root();
  Root(const Root&) = delete;
  Root& operator=(const Root&) = delete;

  // Covers the screen; screens and pop-ups are its children.
  Widget& top() { return *top_; }
  rb::TweenManager& tweens() { return tweens_; }
  const Time& clock() const { return clock_; }

  // The device's own insets (px: notches, rounded corners) and the border of every screen
  // nothing important goes in (a fraction of each dimension).
  void SetSafeInsets(const Insets& insets) { insets_ = insets; }
  float safeMargin = 0.04f;

  // One frame: tweens, layout for a screen of w x h px, pointers, wheel, keys, widget updates.
  // `input` may be null (nothing is pressed).
  void Update(Input* input, float screenW, float screenH);
  // Lays the tree out for the canvas and draws it.
  void Draw(Canvas& canvas, const SpriteLibrary* sprites);
  // Lays the tree out (Update and Draw do it themselves).
  void Arrange(float screenW, float screenH);

  float scale() const { return scale_; }  // screen px per reference px
  const RectF& screenRect() const { return screen_; }
  const RectF& safeRect() const { return safe_; }

  // The focus: the widget Enter presses; its ring shows after keyboard or pad use.
  Widget* focused() const { return focused_; }
  bool focusVisible() const { return focusVisible_; }
  void SetFocus(Widget* w, bool showRing = false);
  // The interactive widget under the mouse (not on touch screens), or null.
  Widget* hovered() const { return hovered_; }
  // The screen that has the input now.
  Widget& InputScope();
  // Where a press at `p` would go: the interactive widget (or the solid one that swallows
  // it), or null when it would reach the game under the screens.
  Widget* HitTest(Vec2 p);
  // A pointer the toolkit took (pressed on a widget, a card or a pop-up's mask): the game's
  // own on-screen controls should leave it alone.
  bool PointerTaken(int64_t id) const;

  // Back when no screen handles it: no shown screen has an onBack, or the modal screen that
  // has the input has none of its own.
  std::function<void()> onBack;

  // A widget leaving the tree (its destructor and Detach call this).
  void Forget(Widget* w);

 private:
  struct Capture {
    int64_t id;
    Widget* widget;  // null: the press was swallowed (a card, a screen animating in)
    Vec2 start;
  };

  void HandlePointers(const Input& input);
  void HandleWheel(const Input& input);
  void HandleNavigation(Input& input, float dt);
  void UpdateWidgets(float dt);
  void DrawFocusRing(Canvas& canvas);
  Widget* HitIn(Widget& w, Vec2 p, const RectF& clip);
  bool Usable(const Widget* w) const;
  Widget* DefaultFocus(Widget& scope);
  void Focusables(Widget& w, std::vector<Widget*>& out);
  void Reveal(Widget* w);
  void MoveFocus(NavDirection d);

  const Time& clock_;
  rb::TweenManager tweens_;  // before top_: widgets stop their tweens when they go
  std::unique_ptr<Widget> top_;
  Insets insets_;
  RectF screen_, safe_;
  float scale_ = 1;

  std::vector<Capture> captures_;
  Widget* focused_ = nullptr;
  Widget* hovered_ = nullptr;
  Widget* lastScope_ = nullptr;
  bool focusVisible_ = false;
  std::optional<NavControls> nav_;
  Input* navInput_ = nullptr;
  KeyRepeat repeat_[4];
  std::vector<Widget*> walk_;  // widgets being updated; Forget clears leaving ones
  std::vector<Widget*> scratch_;
  std::vector<RectF> rects_;
  std::vector<Vec2> ringPoints_;

  // The ring eases in, and slides from where it was when the focus moves.
  float ringShown_ = 0;  // 0..1
  float ringMove_ = 1;   // 0..1 of the slide
  RectF ringFrom_, ringAt_;
  Widget* ringFor_ = nullptr;
};

}  // namespace rb::gui
