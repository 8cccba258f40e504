// Measuring screenshots of the game: which pixels have a colour, the shapes they make, and
// how round the roundest of them is (a stickman's head, undistorted, is a disc).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace rb::windowtest {

// Pixels within `tolerance` (0-255, each channel) of a colour.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && on[size_t(y) * width + x]; }
};

inline Mask ColourMask(const Image& img, Color c, int tolerance) {
  Mask m{img.width, img.height, std::vector<uint8_t>(size_t(img.width) * img.height, 0)};
  const int r = int(c.r * 255 + 0.5f), g = int(c.g * 255 + 0.5f), b = int(c.b * 255 + 0.5f);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.Argb(x, y);
      const int pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
      if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance) {
        m.on[size_t(y) * img.width + x] = 1;
      }
    }
  }
  return m;
}

// The roundest thick part of the shapes in a mask: where the shapes are thickest (the
// pixels farthest from their edge), how that core is spread. A disc's core is a dot, so its
// width and height match; a disc stretched into an oval leaves a core drawn out along the
// stretch. `radius` is the thickest half-width found, in pixels (0 when the mask is empty).
struct Roundness {
  float radius = 0;
  float coreWidth = 0, coreHeight = 0;
  // Width over height of the core, each at least 1 px so a dot reads 1.
  float Aspect() const { return std::max(coreWidth, 1.0f) / std::max(coreHeight, 1.0f); }
};

inline Roundness MeasureRoundness(const Mask& m) {
  // Chamfer distance to the nearest pixel outside (3-4 weights, /3 gives pixels).
  const int w = m.width, h = m.height;
  std::vector<int> d(size_t(w) * h, 0);
  const int inf = 1 << 28;
  for (size_t i = 0; i < d.size(); ++i) d[i] = m.on[i] ? inf : 0;
  auto at = [&](int x, int y) -> int { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : d[size_t(y) * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int& v = d[size_t(y) * w + x];
      if (!v) continue;
      v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    }
  }
  int best = 0;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      int& v = d[size_t(y) * w + x];
      if (!v) continue;
      v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
      best = std::max(best, v);
    }
  }
  Roundness r;
  if (!best) return r;
  r.radius = best / 3.0f;
  // The core: within a pixel and a half of the thickest, around the thickest point only.
  int bx = 0, by = 0;
  for (int i = 0; i < w * h; ++i) {
    if (d[size_t(i)] == best) {
      bx = i % w;
      by = i / w;
      break;
    }
  }
  const int reach = int(r.radius * 2) + 2;
  int x0 = bx, x1 = bx, y0 = by, y1 = by;
  for (int y = std::max(0, by - reach); y < std::min(h, by + reach); ++y) {
    for (int x = std::max(0, bx - reach); x < std::min(w, bx + reach); ++x) {
      if (d[size_t(y) * w + x] >= best - 4) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
  }
  r.coreWidth = float(x1 - x0 + 1);
  r.coreHeight = float(y1 - y0 + 1);
  return r;
}

// The box around the pixels of a mask inside a region; empty (w 0) when there are none.
inline RectF BoundingBox(const Mask& m, RectF region) {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int y = std::max(0, int(region.y)); y < std::min(m.height, int(region.y + region.h)); ++y) {
    for (int x = std::max(0, int(region.x)); x < std::min(m.width, int(region.x + region.w)); ++x) {
      if (!m.At(x, y)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
      y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

// The share of a region's pixels that are on.
inline float Coverage(const Mask& m, RectF region) {
  int on = 0, all = 0;
  for (int y = std::max(0, int(region.y)); y < std::min(m.height, int(region.y + region.h)); ++y) {
    for (int x = std::max(0, int(region.x)); x < std::min(m.width, int(region.x + region.w)); ++x) {
      ++all;
      on += m.At(x, y) ? 1 : 0;
    }
  }
  return all ? float(on) / float(all) : 0.0f;
}

}  // namespace rb::windowtest
