// Small value types shared by the drawing layer. All positions and sizes are screen
// pixels (origin top-left, y down) unless a name says otherwise.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/Math.h"

namespace rb {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr RectF() = default;
  constexpr RectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  float Right() const { return x + w; }
  float Bottom() const { return y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool Overlaps(const RectF& o) const { return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom(); }
  static RectF Intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  bool operator==(const RectF&) const = default;
};

// Horizontal and vertical anchoring share one enum: Top is Left, Middle is Center, Bottom is Right.
enum class Align : uint8_t { Left = 0, Center = 1, Right = 2, Top = 0, Middle = 1, Bottom = 2 };

// A cached offscreen layer; 0 is never a valid layer.
using LayerId = int;

}  // namespace rb
