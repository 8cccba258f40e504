/*
 * Builds layouts from anchors and resolves them to screen rectangles, one axis at a time, so that
 * a child's rectangle follows from its parent's.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

namespace rb::gui {

Layout Layout::At(float ax, float ay, Vec2 size, Vec2 pos) {
  Layout l;
  l.anchorMin = l.anchorMax = l.pivot = {ax, ay};
  l.size = size;
  l.pos = pos;
  return l;
}

Layout Layout::Fill(float margin) {
  Layout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.size = {-2 * margin, -2 * margin};
  return l;
}

bool NamedAnchor(std::string_view name, Layout& out) {
  struct Named {
    std::string_view name;
    float x, y;
  };
  static constexpr Named kPoints[] = {
      {"center", 0.5f, 0.5f}, {"top", 0.5f, 0},    {"bottom", 0.5f, 1},  {"left", 0, 0.5f},
      {"right", 1, 0.5f},     {"top-left", 0, 0},  {"top-right", 1, 0},  {"bottom-left", 0, 1},
      {"bottom-right", 1, 1},
  };
  for (const Named& n : kPoints) {
    if (n.name == name) {
      out.anchorMin = out.anchorMax = out.pivot = {n.x, n.y};
      return true;
    }
  }
  // Needs two different anchors, so it cannot stand in the table of single points.
  if (name == "stretch") {
    out.anchorMin = {0, 0};
    out.anchorMax = {1, 1};
    out.pivot = {0.5f, 0.5f};
    return true;
  }
  return false;
}

RectF Resolve(const Layout& l, const RectF& parent, float scale) {
  auto axis = [&](float origin, float span, float amin, float amax, float pivot, float pos, float size, float& at,
                  float& length) {
    const float a0 = origin + span * amin, a1 = origin + span * amax;
    // In a 1000 px parent at scale 2, anchors 0 and 1 with pivot 0.5 and size -40 give a length of
    // 920 starting at 40; anchors and pivot at 1 with size 100 and pos -10 give 200 starting at
    // 780.
    length = std::max(0.0f, (a1 - a0) + size * scale);
    at = a0 + (a1 - a0) * pivot + pos * scale - length * pivot;
  };
  RectF r;
  axis(parent.x, parent.w, l.anchorMin.x, l.anchorMax.x, l.pivot.x, l.pos.x, l.size.x, r.x, r.w);
  axis(parent.y, parent.h, l.anchorMin.y, l.anchorMax.y, l.pivot.y, l.pos.y, l.size.y, r.y, r.h);
  return r;
}

RectF SafeArea(float w, float h, float margin, const Insets& d) {
  // At 1000 px wide with a 4 % margin and a 90 px notch on the left, left is 90, right 40 and the
  // width 870.
  const float left = std::max(w * margin, d.left), right = std::max(w * margin, d.right);
  const float top = std::max(h * margin, d.top), bottom = std::max(h * margin, d.bottom);
  return {left, top, std::max(0.0f, w - left - right), std::max(0.0f, h - top - bottom)};
}

}  // namespace rb::gui
