// Building vector sprites in code (arena pieces sized by their layout, debris, demo
// shapes), with the same look as the authored ones.
#pragma once

#include <memory>
#include <span>

#include "core/Math.h"
#include "engine/render/VectorSprite.h"

namespace rb::shapes {

// Shapes in local units; each call appends one shape on top of the earlier ones.
void AddPolygon(VectorSprite& s, std::span<const Vec2> points, Color c, bool tint = false);
void AddRect(VectorSprite& s, Vec2 min, Vec2 max, Color c, float cornerRadius = 0, bool tint = false);
void AddCircle(VectorSprite& s, Vec2 center, float radius, Color c, bool tint = false);
void AddLine(VectorSprite& s, std::span<const Vec2> points, float width, Color c, bool closed = false);
// Recomputes the sprite's bounds from its shapes.
void UpdateBounds(VectorSprite& s);

std::shared_ptr<VectorSprite> Rect(Vec2 size, Color fill, float cornerRadius = 0, Color outline = Color::Clear(),
                                   float outlineWidth = 0);
std::shared_ptr<VectorSprite> Circle(float radius, Color fill, Color outline = Color::Clear(), float outlineWidth = 0);

}  // namespace rb::shapes
