// Where a widget sits inside its parent: anchors, pivot, offset and size in reference
// pixels. The reference screen is 1280x720 scaled by height, so a 2340x1080 phone is
// 1560 reference pixels wide and a 1024x768 tablet 960: one layout fits both when what
// must line up with an edge is anchored to it.
//
// An anchor is a point of the parent (0..1 each way, y down); with anchorMin != anchorMax
// the widget stretches between the two points on that axis and `size` is added to the
// stretched span (negative: a margin). `pos` moves the pivot away from the anchor.
#pragma once

#include <string_view>

#include "core/Math.h"
#include "engine/render/RenderTypes.h"

namespace rb::gui {

struct Layout {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 pos;   // reference px from the anchor to the pivot (y down)
  Vec2 size;  // reference px
  // Lay out inside the screen's safe area (clear of rounded corners, notches and the
  // 4 % border nothing important goes in) instead of the parent's whole rectangle.
  bool safeArea = false;

  // Anchored at one point of the parent with the pivot on the same point, e.g. At(1, 0)
  // puts the widget's top right corner at the parent's top right corner (plus `pos`).
  static Layout At(float ax, float ay, Vec2 size, Vec2 pos = {});
  static Layout Centered(Vec2 size, Vec2 pos = {}) { return At(0.5f, 0.5f, size, pos); }
  // Covers the parent, less `margin` on every side.
  static Layout Fill(float margin = 0);
};

// Named anchors of the layout files: "center", "top", "bottom", "left", "right",
// "top-left", "top-right", "bottom-left", "bottom-right", "stretch". False when unknown.
bool NamedAnchor(std::string_view name, Layout& out);

// The widget's rectangle in screen px inside `parent` (screen px), at `scale` screen px per
// reference px.
RectF Resolve(const Layout& layout, const RectF& parent, float scale);

// The reference screen's height, and the scale that maps it onto a screen.
constexpr float kReferenceHeight = 720.0f;
inline float ScreenScale(float screenHeight) { return screenHeight > 0 ? screenHeight / kReferenceHeight : 1.0f; }

// The safe area of a screen: inset by `margin` of each dimension (ART's 4 %) or by the
// device's own insets (px: notches, rounded corners), whichever is larger on each side.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};
RectF SafeArea(float screenW, float screenH, float margin, const Insets& device);

}  // namespace rb::gui
