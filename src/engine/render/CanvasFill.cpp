// The canvas's own triangle and rectangle filler for headless frames, where the frame is
// a plain CPU surface. It covers the same pixels SDL's software rasteriser would (points snapped to
// whole pixels, pixel centres tested, top-left rule, so triangles sharing an edge neither
// overlap nor leave gaps) and mixes colours the same way, but walks each row only across
// the pixels the triangle covers instead of its whole bounding box.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Canvas.h"
#include "engine/render/PixelBlend.h"

namespace rb {

namespace {

// Points in half pixels, so pixel centres are odd numbers.
struct Pt {
  int64_t x, y;
};

[[gnu::always_inline]] inline Pt Snap(float x, float y) {
  // Truncated towards zero, as SDL does; far-off points are pulled in before they overflow.
  auto one = [](float f) {
    if (!(f == f)) return int64_t{0};
    f = std::clamp(f, -1.0e6f, 1.0e6f);
    return static_cast<int64_t>(static_cast<int>(f)) * 2;
  };
  return {one(x), one(y)};
}

int64_t Cross(Pt a, Pt b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// Edges on the top or the left own the pixel centres lying exactly on them.
bool TopLeft(Pt a, Pt b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}


struct Edge {
  int64_t stepX;  // per pixel to the right
  int64_t stepY;  // per row down
  int64_t need;   // a pixel is inside when the edge's value there >= need (0, or 1 off the top-left)
  // Where the current row crosses the edge: the first pixel inside (stepX > 0) or the
  // first one past the inside (stepX < 0), and the edge's value there.
  int64_t cross, value;
  // From row to row the crossing moves by `jump` whole pixels, then by at most one more,
  // so following an edge costs a few additions and no division.
  int64_t jump, rowStep;
};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return q - ((a % b) < 0);
}

// `y`: the first row drawn.
[[gnu::always_inline]] inline Edge MakeEdge(Pt a, Pt b, bool clockwise, int64_t sign, int64_t y) {
  Edge e;
  e.stepX = sign * -(b.y - a.y) * 2;
  e.stepY = sign * (b.x - a.x) * 2;
  e.need = TopLeft(a, b, clockwise) ? 0 : 1;
  const int64_t atZero = sign * Cross(a, b, 1, 2 * y + 1);  // at the centre of pixel (0, y)
  e.cross = 0;
  e.value = atZero;
  e.jump = 0;
  e.rowStep = e.stepY;
  if (e.stepX == 0) return e;
  // A first guess within a pixel or two, then made exact.
  const double guess = static_cast<double>(e.need - atZero) / static_cast<double>(e.stepX);
  e.cross = static_cast<int64_t>(std::clamp(guess, -4.0e6, 4.0e6));
  e.value = atZero + e.cross * e.stepX;
  if (e.stepX > 0) {
    while (e.value < e.need) ++e.cross, e.value += e.stepX;
    while (e.value - e.stepX >= e.need) --e.cross, e.value -= e.stepX;
    e.jump = FloorDiv(-e.stepY, e.stepX);
  } else {
    while (e.value >= e.need) ++e.cross, e.value += e.stepX;
    while (e.value - e.stepX < e.need) --e.cross, e.value -= e.stepX;
    e.jump = FloorDiv(e.stepY, -e.stepX);
  }
  e.rowStep = e.stepY + e.jump * e.stepX;
  return e;
}

// On to the next row.
[[gnu::always_inline]] inline void Advance(Edge& e) {
  e.cross += e.jump;
  e.value += e.rowStep;
  // stepX > 0: the value is now in [need - stepX, need + stepX); stepX < 0: in
  // [need + stepX, need - stepX). One step puts it back where the crossing is exact.
  const bool step = e.stepX > 0 ? e.value < e.need : e.value >= e.need;
  e.cross += step;
  e.value += step ? e.stepX : 0;
}

[[gnu::always_inline]] inline void Narrow(const Edge& e, int64_t& lo, int64_t& hi) {
  if (e.stepX > 0) {
    lo = std::max(lo, e.cross);  // inside from `cross` on
  } else if (e.stepX < 0) {
    hi = std::min(hi, e.cross);  // inside before `cross`
  } else if (e.value < e.need) {
    hi = lo;
  }
}

// The edge's value at the centre of pixel x of the current row.
[[gnu::always_inline]] inline int64_t At(const Edge& e, int64_t x) { return e.value + (x - e.cross) * e.stepX; }

struct Rgba {
  uint32_t r, g, b, a;
};

// Source over destination with straight alpha, rounded as SDL's software blits round:
// the source is first multiplied by its alpha, then the rest of the destination added.
struct Over {
  uint32_t r, g, b, a, inv;
  explicit Over(Rgba s) : r(s.r * s.a / 255), g(s.g * s.a / 255), b(s.b * s.a / 255), a(s.a), inv(255 - s.a) {}
  [[gnu::always_inline]] inline uint32_t operator()(uint32_t dst) const {
    return ((a + inv * (dst >> 24) / 255) << 24) | ((r + inv * ((dst >> 16) & 255) / 255) << 16) |
           ((g + inv * ((dst >> 8) & 255) / 255) << 8) | (b + inv * (dst & 255) / 255);
  }
};

uint32_t Argb(Rgba s) { return (s.a << 24) | (s.r << 16) | (s.g << 8) | s.b; }

struct Target {
  uint32_t* pixels;
  int64_t pitch;  // in pixels
  int64_t x0, y0, x1, y1;  // the clip, within the surface
};

template <typename V>
void FillTriangle(const Target& t, const V& v0, const V& v1, const V& v2, bool blend) {
  const Pt d0 = Snap(v0.x, v0.y), d1 = Snap(v1.x, v1.y), d2 = Snap(v2.x, v2.y);
  int64_t area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;
  const int64_t minX = std::min({d0.x, d1.x, d2.x}) / 2, maxX = std::max({d0.x, d1.x, d2.x}) / 2;
  const int64_t minY = std::min({d0.y, d1.y, d2.y}) / 2, maxY = std::max({d0.y, d1.y, d2.y}) / 2;
  const int64_t xa = std::max(minX, t.x0), xb = std::min(maxX, t.x1);
  const int64_t ya = std::max(minY, t.y0), yb = std::min(maxY, t.y1);
  if (xa >= xb || ya >= yb) return;
  const bool clockwise = area > 0;
  const int64_t sign = clockwise ? 1 : -1;
  area *= sign;
  // Edge k is the one facing corner k; its value is corner k's weight.
  Edge e0 = MakeEdge(d1, d2, clockwise, sign, ya), e1 = MakeEdge(d2, d0, clockwise, sign, ya),
       e2 = MakeEdge(d0, d1, clockwise, sign, ya);

  const Rgba c0{v0.r, v0.g, v0.b, v0.a}, c1{v1.r, v1.g, v1.b, v1.a}, c2{v2.r, v2.g, v2.b, v2.a};
  // A channel equal at all three corners needs no mixing (fringes only fade their alpha).
  const bool sameR = c0.r == c1.r && c1.r == c2.r, sameG = c0.g == c1.g && c1.g == c2.g;
  const bool sameB = c0.b == c1.b && c1.b == c2.b, sameA = c0.a == c1.a && c1.a == c2.a;
  const bool uniform = sameR && sameG && sameB && sameA;
  if (uniform && blend && c0.a == 0) return;
  const uint32_t solid = Argb(c0);
  const Over over(c0);
  // Colours are mixed by the pixel centre's weights, truncated as SDL truncates them.
  // (A multiply by the inverse, nudged so exact quotients do not fall a level short.)
  const double perArea = 1.0 / static_cast<double>(area);
  auto mix = [perArea](int64_t w0, int64_t w1, int64_t w2, uint32_t a, uint32_t b, uint32_t c) {
    return static_cast<uint32_t>(static_cast<double>(w0 * a + w1 * b + w2 * c) * perArea + 1e-9);
  };

  uint32_t* row = t.pixels + ya * t.pitch;
  for (int64_t y = ya; y < yb; ++y, row += t.pitch) {
    int64_t lo = xa, hi = xb;
    Narrow(e0, lo, hi);
    Narrow(e1, lo, hi);
    Narrow(e2, lo, hi);
    if (lo < hi) {
      if (uniform && !blend) {
        for (int64_t x = lo; x < hi; ++x) row[x] = solid;
      } else if (uniform) {
        if (c0.a == 255) {
          for (int64_t x = lo; x < hi; ++x) row[x] = solid;
        } else {
          BlendFill(row + lo, static_cast<int>(hi - lo), solid);  // as `over` does, several pixels at once
        }
      } else {
        int64_t w0 = At(e0, lo), w1 = At(e1, lo), w2 = At(e2, lo);
        for (int64_t x = lo; x < hi; ++x) {
          const Rgba s{sameR ? c0.r : mix(w0, w1, w2, c0.r, c1.r, c2.r), sameG ? c0.g : mix(w0, w1, w2, c0.g, c1.g, c2.g),
                       sameB ? c0.b : mix(w0, w1, w2, c0.b, c1.b, c2.b), sameA ? c0.a : mix(w0, w1, w2, c0.a, c1.a, c2.a)};
          if (!blend || s.a == 255) {
            row[x] = Argb(s);
          } else if (s.a != 0) {
            row[x] = Over(s)(row[x]);
          }
          w0 += e0.stepX;
          w1 += e1.stepX;
          w2 += e2.stepX;
        }
      }
    }
    Advance(e0);
    Advance(e1);
    Advance(e2);
  }
}

}  // namespace

bool Canvas::FrameClip(int& x0, int& y0, int& x1, int& y1) const {
  const SDL_Surface* s = framePixels_;
  x0 = 0, y0 = 0, x1 = s->w, y1 = s->h;
  const RectF& c = clips_.back();
  if (!(c == RectF(0, 0, static_cast<float>(targetW_), static_cast<float>(targetH_)))) {
    const int cx0 = static_cast<int>(std::lround(c.x)), cy0 = static_cast<int>(std::lround(c.y));
    const int cx1 = static_cast<int>(std::lround(c.Right())), cy1 = static_cast<int>(std::lround(c.Bottom()));
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx0 + std::max(cx1 - cx0, 1));
    y1 = std::min(y1, cy0 + std::max(cy1 - cy0, 1));
  }
  return x0 < x1 && y0 < y1;
}

void Canvas::FillRectIntoFrame(int x0, int y0, int x1, int y1, Packed c) {
  SDL_Surface* s = framePixels_;
  int cx0, cy0, cx1, cy1;
  if (!FrameClip(cx0, cy0, cx1, cy1)) return;
  x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
  if (x0 >= x1 || y0 >= y1) return;
  const uint32_t argb = Argb({c.r, c.g, c.b, c.a});
  const int64_t pitch = s->pitch / 4;
  uint32_t* row = static_cast<uint32_t*>(s->pixels) + static_cast<int64_t>(y0) * pitch;
  for (int y = y0; y < y1; ++y, row += pitch) BlendFill(row + x0, x1 - x0, argb);
}

void Canvas::FillBatchIntoFrame() {
  SDL_Surface* s = framePixels_;
  int x0, y0, x1, y1;
  if (!FrameClip(x0, y0, x1, y1)) return;
  const Target t{static_cast<uint32_t*>(s->pixels), s->pitch / 4, x0, y0, x1, y1};
  const bool blend = !batchOpaque_;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    FillTriangle(t, verts_[static_cast<size_t>(indices_[i])], verts_[static_cast<size_t>(indices_[i + 1])],
                 verts_[static_cast<size_t>(indices_[i + 2])], blend);
  }
}

}  // namespace rb
