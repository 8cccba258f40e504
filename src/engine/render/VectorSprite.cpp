/*
 * Maps each shape of a sprite from local units to screen pixels and hands it to the canvas in list
 * order, as a true circle or polyline when both axes scale alike, otherwise as its stored mesh.
 */
#include "engine/render/VectorSprite.h"

#include <cmath>

#include "engine/render/Canvas.h"

namespace rb {

void DrawSprite(Canvas& canvas, const VectorSprite& sprite, Vec2 screenPos, float angleDeg, Vec2 pixelScale, Color tint,
                float alpha) {
  if (!std::isfinite(screenPos.x) || !std::isfinite(screenPos.y) || !std::isfinite(angleDeg)) return;
  // Written as !(alpha > 0) so that a NaN alpha is refused along with zero and negatives.
  if (pixelScale.x == 0 || pixelScale.y == 0 || !(alpha > 0)) return;
  const float a = angleDeg * kDeg2Rad;
  const float cs = std::cos(a), sn = std::sin(a);
  // Local (y up) -> scaled -> turned -> screen (y down).
  auto toScreen = [&](Vec2 p) {
    const float x = p.x * pixelScale.x, y = p.y * pixelScale.y;
    return Vec2{screenPos.x + cs * x - sn * y, screenPos.y - (sn * x + cs * y)};
  };
  // The map's determinant is -sx*sy: with both scales positive it flips handedness.
  const bool mirrored = pixelScale.x * pixelScale.y > 0;
  // Signs are ignored and a 0.1% difference is allowed: -40 and 40 count as uniform, 40 and 41 do
  // not, since a circle would then have to be an ellipse.
  const bool uniform = std::fabs(std::fabs(pixelScale.x) - std::fabs(pixelScale.y)) <= 1e-3f * std::fabs(pixelScale.x);

  // Kept between calls to reuse its memory; each line or mesh overwrites it.
  thread_local std::vector<Vec2> points;
  for (const SpriteShape& s : sprite.shapes) {
    Color c = s.tint ? tint : s.color;
    c.a *= alpha;
    if (s.kind == SpriteShape::Kind::Circle && uniform) {
      canvas.FillCircle(toScreen(s.center), s.radius * std::fabs(pixelScale.x), c);
      continue;
    }
    if (s.kind == SpriteShape::Kind::Line && uniform) {
      points.resize(s.linePoints.size());
      for (size_t i = 0; i < points.size(); ++i) points[i] = toScreen(s.linePoints[i]);
      canvas.Polyline(points, s.lineWidth * std::fabs(pixelScale.x), c, s.closed);
      continue;
    }
    points.resize(s.mesh.points.size());
    for (size_t i = 0; i < points.size(); ++i) points[i] = toScreen(s.mesh.points[i]);
    canvas.FillMesh({points, s.mesh.indices, s.mesh.outline, s.mesh.outlineSizes}, c, mirrored);
  }
}

}  // namespace rb
