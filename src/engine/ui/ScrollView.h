// A list or grid that scrolls along one axis inside its rectangle: dragged with inertia
// (the speed dies away by `decelerationRate` a second), pulled back when dragged past an
// end, turned by the mouse wheel, and brought to rest on a snap point (by default every
// cell of its grid). A drag that starts on a button in the list scrolls the list once it
// has moved far enough, and the button does nothing. The focus moving to a cell out of
// view scrolls it in.
#pragma once

#include "engine/ui/Grid.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

class ScrollView : public Widget {
 public:
  enum class Axis : uint8_t { Horizontal, Vertical };
  explicit ScrollView(std::string name = {}, Axis axis = Axis::Vertical);

  Axis axis;
  float snap = -1;  // reference px between snap points; < 0: the grid's pitch; 0: no snapping
  float decelerationRate = 0.135f;
  float wheelStep = 0;  // reference px a wheel notch scrolls; 0: one snap step (or 96)

  // The scrolled grid; give the cells to it.
  Grid& content() { return *content_; }

  // Reference px scrolled from the start (beyond the ends while dragged past them).
  float scrollOffset() const { return offset_; }
  float maxOffset() const;
  float velocity() const { return velocity_; }  // reference px a second
  bool dragging() const { return dragging_; }
  // At rest: not dragged, not coasting, not on its way to a snap point.
  bool Settled() const;
  void ScrollTo(float offset, bool animate = true);
  float SnapInterval() const;

  bool Interactive() const override { return true; }
  bool TakesDrag(Vec2 start, Vec2 now) const override;
  void PointerDown(Vec2 p) override;
  void PointerMove(Vec2 p) override;
  void PointerUp(Vec2 p, bool inside) override;
  void PointerCancel() override;
  bool Wheel(Vec2 notches) override;
  void Reveal(const RectF& r) override;
  void Update(float dt) override;

 protected:
  RectF ChildArea() const override;
  bool ClipsChildren() const override { return true; }

 private:
  float Along(Vec2 v) const { return axis == Axis::Vertical ? v.y : v.x; }
  float Viewport() const;
  float Extent() const;
  // The snap point to rest on from `offset`, moving in `direction` (-1, 0, 1).
  float SnapPoint(float offset, int direction) const;

  Grid* content_;
  float offset_ = 0, velocity_ = 0, prev_ = 0;
  bool dragging_ = false;
  Vec2 grab_;
  float grabOffset_ = 0;
  bool hasTarget_ = false;
  float target_ = 0;
};

}  // namespace rb::gui
