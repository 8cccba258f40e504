// Turning vector shapes into triangles: polygon fills (convex fan or ear clipping),
// circles, and thick round-capped strokes with round joins. Pure maths, no SDL, so the
// same meshes serve the canvas (screen pixels) and sprites (local units, built at load).
#pragma once

#include <span>
#include <vector>

#include "core/Math.h"

namespace rb {

// Triangles over a point list, plus the shape's boundary loops for edge smoothing.
// Boundary loops follow one rule: walking a loop, the filled side lies on the Perp()
// side ((-y, x)) of every edge, which is counter-clockwise in a y-up frame.
struct Mesh2D {
  std::vector<Vec2> points;
  std::vector<int> indices;       // three per triangle, into points
  std::vector<int> outline;       // point indices of every loop, one loop after the other
  std::vector<int> outlineSizes;  // points in each loop

  void Clear() {
    points.clear();
    indices.clear();
    outline.clear();
    outlineSizes.clear();
  }
  bool Empty() const { return indices.empty(); }
  // Appends a whole mesh, shifting its indices.
  void Append(const Mesh2D& other);
};

namespace tess {

// Positive when the points run counter-clockwise in a y-up frame (Cross-sum / 2).
float SignedArea(std::span<const Vec2> pts);
// Convex and simple (a pentagram, though every turn is the same way, is not).
bool IsConvex(std::span<const Vec2> pts);
bool PointInPolygon(std::span<const Vec2> pts, Vec2 p);

// Segments for a full circle of this radius so that no chord strays more than
// `tolerance` from the true circle (same unit as the radius); at least 8.
int CircleSegments(float radius, float tolerance);

// Triangulates a simple polygon given in either winding; indices are appended to `out`
// with `base` added. Consecutive duplicate points are allowed. Returns false for fewer
// than three distinct points or no area (nothing appended), and also when the polygon
// is not simple (then a best-effort fill was appended).
bool Triangulate(std::span<const Vec2> pts, std::vector<int>& out, int base = 0);

// Appends a filled polygon (triangles and one boundary loop) to `mesh`.
bool AppendPolygon(Mesh2D& mesh, std::span<const Vec2> pts);
// Appends a disc as a fan around its centre, with `segments` rim points.
void AppendCircle(Mesh2D& mesh, Vec2 center, float radius, int segments);
// Appends a rectangle with rounded corners (radius clamped to half the shorter side).
void AppendRoundedRect(Mesh2D& mesh, Vec2 min, Vec2 max, float radius, int cornerSegments);

struct StrokeOptions {
  float width = 1;           // full width, same unit as the points
  bool closed = false;       // joins the last point to the first; no caps then
  float tolerance = 0.25f;   // arc flatness, same unit as the points
  float maxPieceLength = 0;  // > 0 splits long segments (keeps software-raster boxes small)
};
// Appends a thick line through `pts` with round caps and round joins. Segments meet
// without gaps or overlap except where a join is too sharp for its short segments.
// A single distinct point becomes a dot of the line's width.
void AppendStroke(Mesh2D& mesh, std::span<const Vec2> pts, const StrokeOptions& opt);

}  // namespace tess
}  // namespace rb
