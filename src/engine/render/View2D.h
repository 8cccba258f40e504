// The orthographic camera's world-to-screen mapping. The camera looks along world +x:
// world y is screen up and world z the screen's horizontal axis, with screen right at
// world -z. World x (depth) does not move anything on screen.
#pragma once

#include "core/Math.h"
#include "engine/render/RenderTypes.h"

namespace rb {

// The region of the play plane on screen, in world units.
struct WorldRect {
  float minZ = 0, maxZ = 0;  // maxZ is the screen's left edge, minZ its right edge
  float minY = 0, maxY = 0;
  bool Contains(float z, float y) const { return z >= minZ && z <= maxZ && y >= minY && y <= maxY; }
};

struct View2D {
  Vec2 center;            // world (z, y) at the middle of the screen
  float orthoSize = 5;    // half the view's height, world units
  float screenWidth = 1280, screenHeight = 720;  // px

  View2D() = default;
  View2D(Vec2 center_, float orthoSize_, float w, float h) : center(center_), orthoSize(orthoSize_), screenWidth(w), screenHeight(h) {}

  // px per world unit; 0 for a degenerate view.
  float PixelsPerUnit() const { return orthoSize > 0 ? screenHeight / (2.0f * orthoSize) : 0.0f; }
  // Uses world z and y only.
  Vec2 WorldToScreen(const Vec3& world) const;
  // A point in the plane x = 0.
  Vec3 ScreenToWorld(Vec2 screen) const;
  // A world direction or offset (z, y used) as a screen offset in px.
  Vec2 WorldToScreenVector(const Vec3& v) const;
  WorldRect VisibleWorld() const;
  // Screen rectangle of a world box given by two corners (z, y used).
  RectF WorldToScreenRect(const Vec3& a, const Vec3& b) const;
};

}  // namespace rb
