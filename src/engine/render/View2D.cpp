/*
 * Converts between world (z, y) and screen pixels around the view's centre; both screen axes run
 * against the world's, hence the subtractions.
 */
#include "engine/render/View2D.h"

#include <algorithm>

namespace rb {

Vec2 View2D::WorldToScreen(const Vec3& world) const {
  const float ppu = PixelsPerUnit();
  return {screenWidth * 0.5f + (center.x - world.z) * ppu, screenHeight * 0.5f - (world.y - center.y) * ppu};
}

Vec3 View2D::ScreenToWorld(Vec2 screen) const {
  const float ppu = PixelsPerUnit();
  // A degenerate view has no scale to divide by, so every pixel maps to the centre.
  if (ppu <= 0) return {0, center.y, center.x};
  return {0, center.y + (screenHeight * 0.5f - screen.y) / ppu, center.x - (screen.x - screenWidth * 0.5f) / ppu};
}

Vec2 View2D::WorldToScreenVector(const Vec3& v) const {
  const float ppu = PixelsPerUnit();
  return {-v.z * ppu, -v.y * ppu};
}

WorldRect View2D::VisibleWorld() const {
  const float halfH = orthoSize;
  // Width follows the aspect ratio: orthoSize 5 at 1280x720 gives 5 * 1280 / 720, about 8.9 units
  // each side.
  const float halfW = screenHeight > 0 ? orthoSize * screenWidth / screenHeight : 0.0f;
  return {center.x - halfW, center.x + halfW, center.y - halfH, center.y + halfH};
}

RectF View2D::WorldToScreenRect(const Vec3& a, const Vec3& b) const {
  const Vec2 p = WorldToScreen(a), q = WorldToScreen(b);
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
}

}  // namespace rb
