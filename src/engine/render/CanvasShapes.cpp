// The canvas's shape primitives: each turns its shape into a mesh and hands it to the batch.
#include <SDL.h>

#include <cmath>

#include "core/Log.h"
#include "engine/render/Canvas.h"

namespace rb {

namespace {

constexpr float kFringe = 1.0f;      // px; matches the edge fade in EmitFringe

// Reads the first point before looping, so the span must not be empty; Polyline and FillPolygon
// both turn away empty input first.
void PointBounds(std::span<const Vec2> pts, Vec2& lo, Vec2& hi) {
  lo = pts[0];
  hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}

}  // namespace

// Polyline passes the narrowed core width here, not the width the caller asked for. In software
// the piece length is twice the width but at least 24: a width of 4 gives 24, a width of 20 gives
// 40.
tess::StrokeOptions Canvas::Stroke(float width, bool closed) const {
  tess::StrokeOptions o;
  o.width = width;
  o.closed = closed;
  o.tolerance = Tolerance();
  // The software rasteriser walks every pixel of a triangle's bounding box, so a long
  // diagonal line costs its whole box unless it is cut into short pieces.
  o.maxPieceLength = software_ ? std::max(24.0f, 2.0f * width) : 0.0f;
  return o;
}

void Canvas::Line(Vec2 a, Vec2 b, float width, Color c) {
  const Vec2 pts[2] = {a, b};
  Polyline(pts, width, c, false);
}

void Canvas::Polyline(std::span<const Vec2> points, float width, Color c, bool closed) {
  // Written as a negated comparison so that a NaN width is refused too.
  if (points.empty() || !(width > 0) || !std::isfinite(width)) return;
  // A line thinner than a pixel is drawn one pixel wide and fainter instead: width 0.25 at alpha
  // 0.8 becomes width 1 at alpha 0.2.
  if (width < 1.0f) {
    c.a *= width;
    width = 1.0f;
  }
  const Packed pc = Pack(c);
  if (pc.a == 0) return;
  Vec2 lo, hi;
  PointBounds(points, lo, hi);
  // The points run along the middle of the stroke, so half the width is added on every side before
  // the visibility test.
  const Vec2 pad{width * 0.5f, width * 0.5f};
  if (!Visible(lo - pad, hi + pad)) return;
  // The fringe fades over a pixel outside the core, adding about half a pixel a side.
  const float core = antiAlias_ ? std::max(width - kFringe, width * 0.5f) : width;
  // The scratch mesh is shared by the shapes, so it is emptied before each use. With anti-aliasing
  // a width of 3 has a core of 2 here, while a width of 1 keeps 0.5 because the core never drops
  // below half the width.
  scratch_.Clear();
  tess::AppendStroke(scratch_, points, Stroke(core, closed));
  DrawMesh(scratch_, pc);
}

void Canvas::FillPolygon(std::span<const Vec2> points, Color c) {
  if (points.size() < 3) return;
  const Packed pc = Pack(c);
  if (pc.a == 0) return;
  Vec2 lo, hi;
  PointBounds(points, lo, hi);
  if (!Visible(lo, hi)) return;
  scratch_.Clear();
  const bool simple = tess::AppendPolygon(scratch_, points);
  // A crossing outline is still drawn with whatever triangles came out. The flag limits the
  // warning to one, since the same polygon may be drawn every frame.
  if (!simple && !scratch_.Empty() && !warnedPolygon_) {
    warnedPolygon_ = true;
    log::Warn("render: FillPolygon got a polygon that crosses itself ({} points); it is filled approximately", points.size());
  }
  DrawMesh(scratch_, pc);
}

void Canvas::FillCircle(Vec2 center, float radius, Color c) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  const Packed pc = Pack(c);
  if (pc.a == 0) return;
  const Vec2 pad{radius, radius};
  if (!Visible(center - pad, center + pad)) return;
  // Pulled in by half a pixel to make room for the fringe: radius 10 becomes 9.5. Half the radius
  // is the floor, so a radius of 0.6 becomes 0.3 instead of 0.1.
  const float r = antiAlias_ ? std::max(radius - kFringe * 0.5f, radius * 0.5f) : radius;
  scratch_.Clear();
  tess::AppendCircle(scratch_, center, r, tess::CircleSegments(r, Tolerance()));
  DrawMesh(scratch_, pc);
}

// The radius runs to the middle of the stroke, so the outer edge lies half the width further out.
// Both the visibility test and the segment count use that outer edge.
void Canvas::Ring(Vec2 center, float radius, float width, Color c) {
  if (!(radius > 0) || !(width > 0)) return;
  const float outer = radius + width * 0.5f;
  if (!Visible(center - Vec2{outer, outer}, center + Vec2{outer, outer})) return;
  const int n = tess::CircleSegments(outer, Tolerance());
  scratchPoints_.clear();
  // Stops before n because the closed polyline joins the last point to the first; going on to n
  // would repeat the starting point.
  for (int k = 0; k < n; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
    scratchPoints_.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
  }
  Polyline(scratchPoints_, width, c, true);
}

// Angles are in degrees, with 0 to the right and positive sweeps running counterclockwise on
// screen. A sweep of a full turn or more, either way, becomes a Ring.
void Canvas::Arc(Vec2 center, float radius, float startDeg, float endDeg, float width, Color c) {
  if (!(radius > 0) || !(width > 0)) return;
  const float sweep = endDeg - startDeg;
  if (std::fabs(sweep) >= 360.0f) {
    Ring(center, radius, width, c);
    return;
  }
  const float outer = radius + width * 0.5f;
  const int full = tess::CircleSegments(outer, Tolerance());
  // The arc takes its share of a full circle's segments, rounded up: 32 segments and a 90 degree
  // sweep give 8 steps. At least one step is kept so that a zero sweep does not divide by zero
  // below.
  const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full) * std::fabs(sweep) / 360.0f)));
  scratchPoints_.clear();
  // Unlike Ring, this includes the last index, because an open arc needs both of its ends: 8 steps
  // make 9 points.
  for (int k = 0; k <= steps; ++k) {
    const float a = (startDeg + sweep * static_cast<float>(k) / static_cast<float>(steps)) * kDeg2Rad;
    scratchPoints_.push_back(center + Vec2{std::cos(a), -std::sin(a)} * radius);  // screen y is down
  }
  Polyline(scratchPoints_, width, c, false);
}

void Canvas::FillRect(const RectF& r, Color c) {
  if (r.Empty()) return;
  const Packed pc = Pack(c);
  if (pc.a == 0 || !Visible({r.x, r.y}, {r.Right(), r.Bottom()})) return;
  Use(pc.a == 255);
  EmitRect(r.x, r.y, r.Right(), r.Bottom(), pc);
}

void Canvas::FillRoundedRect(const RectF& r, float radius, Color c) {
  if (r.Empty()) return;
  // Opposite corners may meet but not overlap: a 100 by 20 rectangle gets a radius of at most 10.
  const float rad = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  if (rad < 0.5f) {
    FillRect(r, c);
    return;
  }
  const Packed pc = Pack(c);
  if (pc.a == 0 || !Visible({r.x, r.y}, {r.Right(), r.Bottom()})) return;
  // Steps per quarter circle, with at least two so that a small corner still looks round.
  const int steps = std::max(2, tess::CircleSegments(rad, Tolerance()) / 4);
  scratch_.Clear();
  tess::AppendRoundedRect(scratch_, {r.x, r.y}, {r.Right(), r.Bottom()}, rad, steps);
  if (!software_) {
    DrawMesh(scratch_, pc);
    return;
  }
  // Software: the straight middle as rectangle fills, only the corners as triangles.
  Use(pc.a == 255);
  // The three rectangles touch without overlapping, since a translucent colour would show twice
  // where they did. For 100 by 40 with radius 10 they are the full-width band from y 10 to 30 and
  // two strips from x 10 to 90 above and below it.
  EmitRect(r.x, r.y + rad, r.Right(), r.Bottom() - rad, pc);
  EmitRect(r.x + rad, r.y, r.Right() - rad, r.y + rad, pc);
  EmitRect(r.x + rad, r.Bottom() - rad, r.Right() - rad, r.Bottom(), pc);
  scratch2_.Clear();
  // This order must match the order in which the corners follow each other in the rounded outline,
  // because the arc points are picked out by corner number below.
  const Vec2 centers[4] = {{r.Right() - rad, r.y + rad}, {r.Right() - rad, r.Bottom() - rad},
                           {r.x + rad, r.Bottom() - rad}, {r.x + rad, r.y + rad}};
  for (int corner = 0; corner < 4; ++corner) {
    const int c0 = static_cast<int>(scratch2_.points.size());
    scratch2_.points.push_back(centers[corner]);
    // Each corner owns steps + 1 consecutive outline points: with 4 steps, corner 2 takes points
    // 10 to 14. They fan out from the centre pushed just before them.
    for (int k = 0; k <= steps; ++k) scratch2_.points.push_back(scratch_.points[static_cast<size_t>(corner * (steps + 1) + k)]);
    for (int k = 0; k < steps; ++k) scratch2_.indices.insert(scratch2_.indices.end(), {c0, c0 + 1 + k, c0 + 2 + k});
  }
  Use(pc.a == 255);
  EmitTriangles(scratch2_.points, scratch2_.indices, pc);
  if (antiAlias_) {
    // The fringe fades out, so it is blended even when the fill is opaque. It follows the outline
    // of the whole shape, not the separate pieces, so no fade runs along their inner joins.
    Use(false);
    EmitFringe(scratch_.points, scratch_.outline, scratch_.outlineSizes, pc, false);
  }
}

void Canvas::VerticalGradient(const RectF& r, Color top, Color bottom) {
  if (r.Empty() || !Visible({r.x, r.y}, {r.Right(), r.Bottom()})) return;
  if (software_) {
    // One rectangle per run of rows of the same colour: exact, and no per-pixel
    // colour interpolation in the software rasteriser.
    const int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::floor(r.Bottom()));
    int runStart = y0;
    Packed run = Pack(top);
    auto same = [](Packed a, Packed b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // Runs one row past the end so that the last run is also emitted; that extra pass has no
    // colour of its own.
    for (int y = y0; y <= y1; ++y) {
      // The colour is taken at the row's centre: for a rectangle at y 10 with height 100, row 10
      // samples at 0.005.
      const Packed c = y < y1 ? Pack(Color::Lerp(top, bottom, (static_cast<float>(y) + 0.5f - r.y) / r.h)) : Packed{};
      if (y == y0) run = c;
      if (y == y1 || !same(c, run)) {
        EmitRect(r.x, static_cast<float>(runStart), r.Right(), static_cast<float>(y), run);
        runStart = y;
        run = c;
      }
    }
    return;
  }
  const Packed a = Pack(top), b = Pack(bottom);
  if (a.a == 0 && b.a == 0) return;
  Use(false);
  // Indices count from the start of the batch's vertices, so the base is read just before the four
  // corners go in.
  const int base = static_cast<int>(verts_.size());
  verts_.push_back({r.x, r.y, a.r, a.g, a.b, a.a, 0, 0});
  verts_.push_back({r.Right(), r.y, a.r, a.g, a.b, a.a, 0, 0});
  verts_.push_back({r.Right(), r.Bottom(), b.r, b.g, b.b, b.a, 0, 0});
  verts_.push_back({r.x, r.Bottom(), b.r, b.g, b.b, b.a, 0, 0});
  // Two triangles sharing the diagonal from top left to bottom right. Both corners of a side edge
  // pair have the same colour at each height, so the colour changes only downwards.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace rb
