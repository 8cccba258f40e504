// The retained widget tree of the toolkit. A widget is a rectangle laid out inside its
// parent (Layout), drawn on the canvas in screen pixels, with children drawn over it in
// order. Widgets know nothing of the game: screens build trees of them (in code or from
// the layout files of content/ui) and set their callbacks.
//
// The Root (Root.h) owns the tree: every frame it lays it out for the screen, runs the
// tweens, hands pointers, the mouse wheel and the keyboard or gamepad to the widgets, and
// draws the tree with the focus ring on top.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Theme.h"
#include "engine/ui/WidgetTween.h"

namespace rb {
class Canvas;
class SpriteLibrary;
}  // namespace rb

namespace rb::gui {

class Root;

struct DrawContext {
  Canvas& canvas;
  const SpriteLibrary* sprites = nullptr;  // for icons; none: icons are skipped
  const Theme& theme;
  double time = 0;  // real seconds, for pulses
};

enum class NavDirection : uint8_t { Up, Down, Left, Right };

class Widget {
 public:
  explicit Widget(std::string name = {});
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  std::string name;  // what screens and layout files find it by
  Layout layout;
  bool visible = true;  // hidden: not drawn, hit, navigated or updated (nor its children)
  bool enabled = true;  // disabled: drawn faded, takes no input (nor its children)
  // Absorbs pointer presses that reach it, so nothing under it sees them (a card over a
  // pop-up's mask). Interactive widgets always do.
  bool solid = false;
  // Animated values (WidgetTween): an offset from the layout (reference px), a scale
  // about the pivot (children scale with it) and an alpha that fades the children too.
  Vec2 offset;
  float scale = 1;
  float alpha = 1;
  std::vector<WidgetTween> tweens;
  // Escape or the pad's B while this widget is the screen that has the input.
  std::function<void()> onBack;

  // The tree. Children are drawn in order, later ones on top.
  template <typename T, typename... A>
  T& Add(A&&... args) {
    auto w = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *w;
    AddChild(std::move(w));
    return ref;
  }
  Widget& AddChild(std::unique_ptr<Widget> child);
  // Takes a child out of the tree (null when it is not a child of this widget).
  std::unique_ptr<Widget> Detach(Widget* child);
  void Clear();  // removes every child
  void BringToFront(Widget* child);
  Widget* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
  // This widget or the first descendant with that name (depth first), or null.
  Widget* Find(std::string_view name);
  template <typename T>
  T* FindAs(std::string_view n) {
    return dynamic_cast<T*>(Find(n));
  }
  bool IsAncestorOf(const Widget* w) const;
  Root* root() const { return root_; }

  // Results of the last layout: the rectangle in screen px and the screen px per
  // reference px here (the screen's scale times every animated scale above).
  const RectF& rect() const { return rect_; }
  float pixelScale() const { return pixelScale_; }
  bool ShownInTree() const;    // visible, and so is every ancestor
  bool EnabledInTree() const;  // enabled, and so is every ancestor

  // Input. A press goes to the deepest interactive widget under it.
  virtual bool Interactive() const { return false; }
  virtual bool Focusable() const { return false; }
  // A drag that starts on this widget stays with it instead of scrolling the list around it.
  virtual bool KeepsDrag() const { return false; }
  virtual void PointerDown(Vec2 /*p*/) {}
  virtual void PointerMove(Vec2 /*p*/) {}
  virtual void PointerUp(Vec2 /*p*/, bool /*inside*/) {}
  virtual void PointerCancel() {}  // a list took the drag over
  // A press that began on a widget inside this one (at `start`) has moved to `now`: true
  // takes the pointer over from it (a scroll list being dragged).
  virtual bool TakesDrag(Vec2 /*start*/, Vec2 /*now*/) const { return false; }
  // The mouse wheel turned over this widget (notches; +y away from the user); true when used.
  virtual bool Wheel(Vec2 /*notches*/) { return false; }
  // A descendant got the focus: bring `r` (screen px) into view.
  virtual void Reveal(const RectF& /*r*/) {}
  // Enter or the pad's A while focused.
  virtual void Activate() {}
  // A direction while focused; true when the widget used it (a slider's left and right)
  // instead of letting the focus move.
  virtual bool Navigate(NavDirection /*d*/) { return false; }
  // The keyboard while focused: true while the widget takes all of it (a text field being
  // edited), so the focus does not move and Enter and Back are the widget's own. Type gets
  // each frame's text and editing keys meanwhile.
  struct Typing {
    std::string_view text;  // UTF-8 typed this frame
    bool erase = false, enter = false, cancel = false;
  };
  virtual bool TakesTyping() const { return false; }
  virtual void Type(const Typing& /*typing*/) {}
  // Corner radius of the focus ring around it (px).
  virtual float FocusRadius() const;
  // Every frame while shown in the tree, real seconds.
  virtual void Update(float /*dt*/) {}

  // Lays this widget and its children out inside `parent` (screen px); `safe` is the
  // screen's safe area.
  void Arrange(const RectF& parent, float parentScale, const RectF& safe);
  void DrawTree(DrawContext& ctx);

  // Jumps one tween to its end or beginning (stopping it), or applies a point of it.
  void ApplyTween(const WidgetTween& t, float progress);

 protected:
  virtual void Draw(DrawContext& /*ctx*/) {}
  virtual void DrawOver(DrawContext& /*ctx*/) {}  // after the children
  // Runs before the widget's own rectangle is resolved (grids size themselves here).
  virtual void PrepareLayout() {}
  // Runs once the widget's own rectangle is known, before its children are laid out.
  virtual void PlaceChildren() {}
  // Where the children are laid out (a scroll view moves it); the widget's rectangle.
  virtual RectF ChildArea() const { return rect_; }
  // Children are drawn and hit only inside the widget's rectangle.
  virtual bool ClipsChildren() const { return false; }
  // Called when the widget joins or leaves a root.
  virtual void OnAttached() {}

 private:
  friend class Root;
  friend class TweenManager;
  void SetRoot(Root* r);
  void StopTweens();

  Widget* parent_ = nullptr;
  Root* root_ = nullptr;
  std::vector<std::unique_ptr<Widget>> children_;
  RectF rect_;
  float pixelScale_ = 1;
};

}  // namespace rb::gui
