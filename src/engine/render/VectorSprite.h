// Vector sprites: flat shapes in local units (+x is the sprite's right, +y its up),
// triangulated once at load and drawn at any position, angle and scale.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/render/Tessellation.h"

namespace rb {

class Canvas;

struct SpriteShape {
  enum class Kind { Polygon, Circle, Line, Rect };
  Kind kind = Kind::Polygon;
  Mesh2D mesh;          // local units
  Color color = Color::White();
  bool tint = false;    // takes the colour the sprite is drawn with instead of `color`
  // Circles and lines are drawn afresh in screen pixels when the scale is uniform, so
  // their curves and caps suit the size they are drawn at; `mesh` is the fallback.
  Vec2 center;
  float radius = 0;
  std::vector<Vec2> linePoints;
  float lineWidth = 0;
  bool closed = false;
};

// Tells sprites apart for caches of their pictures: a sprite made, copied or moved into gets
// a new one (an address can be reused by another sprite once the first is gone).
struct SpriteUid {
  uint64_t value = Next();
  SpriteUid() = default;
  SpriteUid(const SpriteUid&) : value(Next()) {}
  SpriteUid& operator=(const SpriteUid&) {
    value = Next();
    return *this;
  }
  static uint64_t Next() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
};

struct VectorSprite {
  std::string name;
  std::vector<SpriteShape> shapes;  // drawn in order, later ones on top
  Vec2 boundsMin, boundsMax;        // local units
  SpriteUid uid;
};

// Draws `sprite` with its local origin at `screenPos` (px), turned `angleDeg`
// counter-clockwise on screen, `pixelScale` px per local unit on each axis (a negative x
// mirrors left-right, a negative y upside down). Tinted shapes take `tint`; every shape's
// alpha is multiplied by `alpha`.
void DrawSprite(Canvas& canvas, const VectorSprite& sprite, Vec2 screenPos, float angleDeg, Vec2 pixelScale,
                Color tint = Color::White(), float alpha = 1.0f);

}  // namespace rb
