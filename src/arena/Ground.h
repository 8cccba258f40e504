// Solid ground drawn by a sized sprite, the top strip that crowns it, decorations that
// stand on the strip, and colliders fitted to sprites.
#pragma once

#include <functional>
#include <memory>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class BoxCollider;
class SpriteRenderer;
struct VectorSprite;

// Local size of a sprite renderer's sprite (its bounds times its extra scale).
Vec2 SpriteLocalSize(SpriteRenderer* sr);

// The top strip of a ground piece (grass, snow, sand, a steel lip).
class Land : public Component {
 public:
  SpriteRenderer* _spriteRenderer = nullptr;
  float offsetY = 0;
  // Rebuilds the strip's sprite at a new width (pieces drawn in code); without it the
  // sprite is stretched.
  std::function<std::shared_ptr<VectorSprite>(float width)> makeSprite;

  // Local position (x, y + offsetY, z); sprite width `width`, height kept.
  void Set(float x, float y, float z, float width);

 protected:
  void OnCreate() override;
};

class StaticGround : public Component {
 public:
  Vec3 center;
  BoxCollider* box = nullptr;
  SpriteRenderer* spriteRenderer = nullptr;
  bool autoLand = true;
  Land* land = nullptr;
  float extraChildSizeLeft = 0.15f, extraChildSizeRight = 0.15f;

  void SetAutoBox();
  Land* GetLand();

 protected:
  void OnCreate() override { SetAutoBox(); }
};

enum class DecorType { Back = 0, Front = 1 };

class Decor : public Component {
 public:
  DecorType type = DecorType::Back;
  SpriteRenderer* renderer = nullptr;
  bool autoLand = true;
  bool autoAngle = true;

  // Styles and places the decoration (run by the map builder as it lays the map out).
  void SetDecor();
};

// Fits its box collider to its sprite.
class AutoBox : public Component {
 public:
  Vec3 center;
  BoxCollider* box = nullptr;
  SpriteRenderer* spriteRenderer = nullptr;
  Vec2 offset;

  void SetAutoBox();
};

}  // namespace rb
