/*
 * Keeps the widget tree and turns it into screen rectangles and drawing. Parents own their
 * children; AddChild and Detach pass the root down through SetRoot, which first lets go of the old
 * one. Arrange works from the top down, combining layout with the animated offset and scale, and
 * leaves the rectangle and pixel scale that DrawTree relies on.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/ui/Root.h"

namespace rb::gui {

Widget::Widget(std::string n) : name(std::move(n)) {}

Widget::~Widget() {
  // Children go first, so each leaves the root (and its tweens) while its parent still exists.
  children_.clear();
  // A playing tween holds a raw pointer to its widget, so it has to be killed before the widget is
  // gone.
  StopTweens();
  if (root_) root_->Forget(this);
}

Widget& Widget::AddChild(std::unique_ptr<Widget> child) {
  Widget& ref = *child;
  if (child->parent_) {
    // Moving a widget between parents: take it out of the old one first.
    auto owned = child->parent_->Detach(child.get());
    (void)owned.release();  // `child` already owns it
  }
  // Parent and list are set before SetRoot, so OnAttached finds the widget already in its place.
  child->parent_ = this;
  children_.push_back(std::move(child));
  ref.SetRoot(root_);
  return ref;
}

// The result is the sole owner: dropping it, as Clear does, destroys the child and everything
// below it.
std::unique_ptr<Widget> Widget::Detach(Widget* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Widget> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  out->SetRoot(nullptr);
  return out;
}

void Widget::Clear() {
  while (!children_.empty()) Detach(children_.back().get());
}

void Widget::BringToFront(Widget* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end() || it + 1 == children_.end()) return;
  // The others keep their order: bringing A forward in A B C gives B C A.
  std::rotate(it, it + 1, children_.end());
}

Widget* Widget::Find(std::string_view n) {
  if (n.empty()) return nullptr;  // the unnamed parts of composite widgets are not found
  if (name == n) return this;
  for (auto& c : children_) {
    if (Widget* w = c->Find(n)) return w;
  }
  return nullptr;
}

bool Widget::IsAncestorOf(const Widget* w) const {
  // Starts at the parent, so a widget is not its own ancestor; null gives false.
  for (const Widget* p = w ? w->parent_ : nullptr; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

bool Widget::ShownInTree() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->visible) return false;
  }
  return true;
}

bool Widget::EnabledInTree() const {
  for (const Widget* w = this; w; w = w->parent_) {
    if (!w->enabled) return false;
  }
  return true;
}

float Widget::FocusRadius() const { return std::min(rect_.h * 0.5f, 12 * pixelScale_); }

void Widget::SetRoot(Root* r) {
  if (root_ == r) return;
  if (root_) {
    // Has to happen while root_ is still the old root, since StopTweens reaches the runner through
    // it.
    StopTweens();
    root_->Forget(this);
  }
  root_ = r;
  // Children first: when OnAttached runs here, everything below already has the new root.
  for (auto& c : children_) c->SetRoot(r);
  OnAttached();
}

void Widget::StopTweens() {
  if (!root_) return;
  for (WidgetTween& t : tweens) {
    if (t.running) root_->tweens().Kill(t.running);
    t.running = {};
  }
}

void Widget::ApplyTween(const WidgetTween& t, float p) {
  // No clamping: easings that overshoot (OutBack) are meant to.
  switch (t.property) {
    case TweenProperty::Position: offset = t.from + (t.to - t.from) * p; break;
    case TweenProperty::Scale: scale = t.from.x + (t.to.x - t.from.x) * p; break;
    // Alpha alone is clamped: going from 0 to 1, a progress of 1.1 still gives 1.
    case TweenProperty::Alpha: alpha = mathf::Clamp01(t.from.x + (t.to.x - t.from.x) * p); break;
  }
}

void Widget::Arrange(const RectF& parent, float parentScale, const RectF& safe) {
  PrepareLayout();
  const RectF area = layout.safeArea ? RectF::Intersect(parent, safe) : parent;
  const RectF base = Resolve(layout, area, parentScale);
  // A zero, negative or non-finite scale collapses the widget to nothing; its pixel scale becomes
  // 0 and DrawTree skips it with its children.
  const float s = std::isfinite(scale) && scale > 0 ? scale : 0.0f;
  const Vec2 off = std::isfinite(offset.x) && std::isfinite(offset.y) ? offset : Vec2{};
  const Vec2 pivot{base.x + base.w * layout.pivot.x + off.x * parentScale,
                   base.y + base.h * layout.pivot.y + off.y * parentScale};
  // Scales about the pivot, which stays put: 100 px wide at x 0, pivot 0.5 and scale 0.9 give x 5
  // and width 90.
  rect_ = {pivot.x - base.w * layout.pivot.x * s, pivot.y - base.h * layout.pivot.y * s, base.w * s, base.h * s};
  pixelScale_ = parentScale * s;
  PlaceChildren();
  const RectF childArea = ChildArea();
  for (auto& c : children_) {
    // Hidden children keep the rectangle of their last layout.
    if (c->visible) c->Arrange(childArea, pixelScale_, safe);
  }
}

void Widget::DrawTree(DrawContext& ctx) {
  // The negated comparisons also reject NaN, which a plain `alpha <= 0.004f` would let through.
  if (!visible || !(alpha > 0.004f) || rect_.w < 0 || !(pixelScale_ > 0)) return;
  Canvas& c = ctx.canvas;
  const float a = enabled ? alpha : alpha * ctx.theme.disabledAlpha;
  const bool fade = a < 1;
  if (fade) c.PushAlpha(a);
  Draw(ctx);
  if (!children_.empty()) {
    const bool clip = ClipsChildren();
    if (clip) c.PushClip(rect_);
    for (auto& child : children_) child->DrawTree(ctx);
    if (clip) c.PopClip();
  }
  // Outside the children's clip but still inside the fade.
  DrawOver(ctx);
  if (fade) c.PopAlpha();
}

}  // namespace rb::gui
