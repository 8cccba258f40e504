#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace rb::gui {

namespace {
constexpr float kDragStart = 10;     // reference px a press moves before the list takes it
constexpr float kSnapSpeed = 260;    // reference px/s below which a coasting list snaps
constexpr float kRestSpeed = 4;      // reference px/s below which it stops (no snapping)
constexpr float kSettle = 14;        // 1/s: how fast it eases onto a snap point or an end
constexpr float kRubber = 0.45f;     // share of a drag past an end that moves the list
}  // namespace

ScrollView::ScrollView(std::string n, Axis a) : Widget(std::move(n)), axis(a) {
  content_ = &Add<Grid>();
  if (a == Axis::Vertical) {
    content_->layout = Layout::At(0.5f, 0, {});
    content_->flow = Grid::Flow::Rows;
  } else {
    content_->layout = Layout::At(0, 0.5f, {});
    content_->flow = Grid::Flow::Columns;
  }
}

float ScrollView::Viewport() const {
  const float ps = std::max(pixelScale(), 1e-3f);
  return (axis == Axis::Vertical ? rect().h : rect().w) / ps;
}

float ScrollView::Extent() const { return axis == Axis::Vertical ? content_->layout.size.y : content_->layout.size.x; }

float ScrollView::maxOffset() const { return std::max(0.0f, Extent() - Viewport()); }

float ScrollView::SnapInterval() const { return snap < 0 ? content_->Pitch() : snap; }

bool ScrollView::Settled() const {
  return !dragging_ && !hasTarget_ && velocity_ == 0 && offset_ >= 0 && offset_ <= maxOffset();
}

RectF ScrollView::ChildArea() const {
  RectF r = rect();
  const float by = offset_ * pixelScale();
  if (axis == Axis::Vertical) r.y -= by;
  else r.x -= by;
  return r;
}

float ScrollView::SnapPoint(float offset, int direction) const {
  const float s = SnapInterval();
  const float max = maxOffset();
  if (s <= 0) return std::clamp(offset, 0.0f, max);
  const float k = offset / s;
  const float n = direction > 0 ? std::ceil(k - 1e-3f) : direction < 0 ? std::floor(k + 1e-3f) : std::round(k);
  // The far end is a resting place too, when the cells do not divide the list evenly.
  return std::clamp(n * s, 0.0f, max);
}

void ScrollView::ScrollTo(float offset, bool animate) {
  if (!std::isfinite(offset)) return;
  offset = std::clamp(offset, 0.0f, maxOffset());
  velocity_ = 0;
  if (animate) {
    hasTarget_ = true;
    target_ = offset;
  } else {
    hasTarget_ = false;
    offset_ = prev_ = offset;
  }
}

bool ScrollView::TakesDrag(Vec2 start, Vec2 now) const {
  const Vec2 d = now - start;
  const float along = std::fabs(Along(d)), across = std::fabs(axis == Axis::Vertical ? d.x : d.y);
  return maxOffset() > 0 && along > kDragStart * pixelScale() && along >= across;
}

void ScrollView::PointerDown(Vec2 p) {
  dragging_ = true;
  hasTarget_ = false;
  grab_ = p;
  // Grabbing a list that is past an end holds it where it is shown.
  grabOffset_ = offset_;
  velocity_ = 0;
  prev_ = offset_;
}

void ScrollView::PointerMove(Vec2 p) {
  if (!dragging_) return;
  const float raw = grabOffset_ - Along(p - grab_) / std::max(pixelScale(), 1e-3f);
  const float max = maxOffset();
  if (raw < 0) offset_ = raw * kRubber;
  else if (raw > max) offset_ = max + (raw - max) * kRubber;
  else offset_ = raw;
}

void ScrollView::PointerUp(Vec2 p, bool) {
  PointerMove(p);
  dragging_ = false;
  // Let go slowly: no fling, it rests on the nearest point (a fling picks the next one the
  // way it goes once it has slowed down).
  if (std::fabs(velocity_) < kSnapSpeed) {
    velocity_ = 0;
    if (SnapInterval() > 0 && offset_ >= 0 && offset_ <= maxOffset()) {
      target_ = SnapPoint(offset_, 0);
      hasTarget_ = target_ != offset_;
    }
  }
}

void ScrollView::PointerCancel() { dragging_ = false; }

bool ScrollView::Wheel(Vec2 notches) {
  if (maxOffset() <= 0) return false;
  // One-wheel mice turn sideways lists with the same wheel.
  const float n = axis == Axis::Horizontal && notches.x != 0 ? notches.x : notches.y;
  if (n == 0) return false;
  const float s = SnapInterval();
  const float stepLen = wheelStep > 0 ? wheelStep : (s > 0 ? s : 96.0f);
  const float from = hasTarget_ ? target_ : (s > 0 ? SnapPoint(offset_, 0) : offset_);
  // Away from the user (+) moves back toward the start, as in every list.
  ScrollTo(from - n * stepLen, true);
  return true;
}

void ScrollView::Reveal(const RectF& r) {
  const float ps = std::max(pixelScale(), 1e-3f);
  const float viewLo = axis == Axis::Vertical ? rect().y : rect().x;
  const float viewLen = Viewport() * ps;
  const float lo = axis == Axis::Vertical ? r.y : r.x;
  const float hi = lo + (axis == Axis::Vertical ? r.h : r.w);
  const float margin = 12 * ps;
  float target = hasTarget_ ? target_ : offset_;
  if (lo < viewLo + margin) target -= (viewLo + margin - lo) / ps;
  else if (hi > viewLo + viewLen - margin) target += (hi - (viewLo + viewLen - margin)) / ps;
  else return;
  const int dir = target > offset_ ? 1 : -1;
  ScrollTo(SnapInterval() > 0 ? SnapPoint(target, dir) : target, true);
}

void ScrollView::Update(float dt) {
  if (!(dt > 0)) return;
  const float max = maxOffset();
  const float settle = 1 - std::exp(-kSettle * dt);
  if (dragging_) {
    const float now = (offset_ - prev_) / dt;
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
    prev_ = offset_;
    return;
  }
  if (offset_ < 0 || offset_ > max) {
    // Past an end: pulled back to it.
    const float end = std::clamp(offset_, 0.0f, max);
    offset_ += (end - offset_) * settle;
    velocity_ = 0;
    hasTarget_ = false;
    if (std::fabs(end - offset_) < 0.05f) offset_ = end;
  } else if (hasTarget_) {
    offset_ += (target_ - offset_) * settle;
    velocity_ = 0;
    if (std::fabs(target_ - offset_) < 0.05f) {
      offset_ = target_;
      hasTarget_ = false;
    }
  } else if (velocity_ != 0) {
    const bool snapping = SnapInterval() > 0;
    if (std::fabs(velocity_) > (snapping ? kSnapSpeed : kRestSpeed)) {
      offset_ += velocity_ * dt;
      velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
      if (offset_ < 0 || offset_ > max) {
        offset_ = std::clamp(offset_, 0.0f, max);
        velocity_ = 0;
      }
    } else {
      // A fling slowed down: rest on the next snap point the way it was going.
      const int dir = velocity_ > 0 ? 1 : -1;
      velocity_ = 0;
      if (snapping) {
        target_ = SnapPoint(offset_, dir);
        hasTarget_ = target_ != offset_;
      }
    }
  } else if (SnapInterval() > 0 && SnapPoint(offset_, 0) != offset_) {
    // Released with no speed between two points, or the list changed size.
    target_ = SnapPoint(offset_, 0);
    hasTarget_ = true;
  }
  prev_ = offset_;
}

}  // namespace rb::gui
