/*
 * Builds vector sprites in code from simple shapes. Each Add function records the shape's
 * description, turns it into a mesh, appends it to the sprite and refreshes the bounds. Rect and
 * Circle put these together into whole sprites, with an outline made from a larger shape lying
 * under the fill, so the order of the calls matters.
 */
#include "engine/runtime/SpriteShapes.h"

#include <vector>

#include "engine/render/Tessellation.h"

namespace rb::shapes {

namespace {
constexpr float kTolerance = 0.005f;  // local units: fine enough for sprites a few units big
}

void AddPolygon(VectorSprite& s, std::span<const Vec2> points, Color c, bool tint) {
  SpriteShape sh;
  sh.kind = SpriteShape::Kind::Polygon;
  sh.color = c;
  sh.tint = tint;
  // If no mesh can be made from the points, the sprite is left exactly as it was.
  if (!tess::AppendPolygon(sh.mesh, points)) return;
  s.shapes.push_back(std::move(sh));
  UpdateBounds(s);
}

void AddRect(VectorSprite& s, Vec2 min, Vec2 max, Color c, float cornerRadius, bool tint) {
  SpriteShape sh;
  sh.kind = SpriteShape::Kind::Rect;
  sh.color = c;
  sh.tint = tint;
  if (cornerRadius > 0) {
    tess::AppendRoundedRect(sh.mesh, min, max, cornerRadius, 6);
  } else {
    // The corners run round the edge from min; crossing over would give a bow-tie instead of a
    // rectangle.
    Vec2 pts[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    tess::AppendPolygon(sh.mesh, pts);
  }
  s.shapes.push_back(std::move(sh));
  UpdateBounds(s);
}

void AddCircle(VectorSprite& s, Vec2 center, float radius, Color c, bool tint) {
  SpriteShape sh;
  sh.kind = SpriteShape::Kind::Circle;
  sh.color = c;
  sh.tint = tint;
  sh.center = center;
  sh.radius = radius;
  // The number of segments follows from the radius and the tolerance, so circles of different
  // sizes stay about equally smooth.
  tess::AppendCircle(sh.mesh, center, radius, tess::CircleSegments(radius, kTolerance));
  s.shapes.push_back(std::move(sh));
  UpdateBounds(s);
}

void AddLine(VectorSprite& s, std::span<const Vec2> points, float width, Color c, bool closed) {
  SpriteShape sh;
  sh.kind = SpriteShape::Kind::Line;
  sh.color = c;
  // Lines are drawn afresh at the size they are shown from their points (the mesh is only
  // the fallback for stretched sprites), so the points must travel with the shape.
  sh.linePoints.assign(points.begin(), points.end());
  sh.lineWidth = width;
  sh.closed = closed;
  tess::StrokeOptions opt;
  opt.width = width;
  opt.closed = closed;
  opt.tolerance = kTolerance;
  tess::AppendStroke(sh.mesh, points, opt);
  s.shapes.push_back(std::move(sh));
  UpdateBounds(s);
}

// Works the box out anew from the mesh points of all shapes, so it must be called again after
// shapes are edited by hand. A sprite without any points keeps its former bounds.
void UpdateBounds(VectorSprite& s) {
  bool any = false;
  for (const auto& sh : s.shapes) {
    for (const Vec2& p : sh.mesh.points) {
      if (!any) {
        // Starting from the first point keeps the origin out of the box when no shape reaches it.
        s.boundsMin = s.boundsMax = p;
        any = true;
      }
      s.boundsMin = {std::min(s.boundsMin.x, p.x), std::min(s.boundsMin.y, p.y)};
      s.boundsMax = {std::max(s.boundsMax.x, p.x), std::max(s.boundsMax.y, p.y)};
    }
  }
}

std::shared_ptr<VectorSprite> Rect(Vec2 size, Color fill, float cornerRadius, Color outline, float outlineWidth) {
  auto s = std::make_shared<VectorSprite>();
  Vec2 h = size * 0.5f;
  if (outline.a > 0 && outlineWidth > 0) {
    AddRect(*s, -h, h, outline, cornerRadius);
    Vec2 in{outlineWidth, outlineWidth};
    // The fill is inset on all sides and its corners shrink to match: size (2, 1), radius 0.3 and
    // outline 0.1 give a fill from (-0.9, -0.4) to (0.9, 0.4) with radius 0.2. The max stops the
    // radius at zero when the outline is wider than the corner.
    AddRect(*s, -h + in, h - in, fill, std::max(0.0f, cornerRadius - outlineWidth));
  } else {
    AddRect(*s, -h, h, fill, cornerRadius);
  }
  return s;
}

std::shared_ptr<VectorSprite> Circle(float radius, Color fill, Color outline, float outlineWidth) {
  auto s = std::make_shared<VectorSprite>();
  if (outline.a > 0 && outlineWidth > 0) {
    AddCircle(*s, {0, 0}, radius, outline);
    // The outline grows inwards, so the sprite's outer radius stays as asked: radius 1 with
    // outline 0.1 gives a fill of 0.9.
    AddCircle(*s, {0, 0}, radius - outlineWidth, fill);
  } else {
    AddCircle(*s, {0, 0}, radius, fill);
  }
  return s;
}

}  // namespace rb::shapes
