// Pictures of vector sprites. A sprite drawn again and again at one size (a weapon, a saw,
// a belt's arrows, a crate) is filled once into a small transparent layer at the size it is
// drawn and from then on copied from it unstretched, turned and mirrored as asked, which
// costs the software renderer a small fraction of filling its triangles every frame.
//
// A sprite seen for the first time gets its picture at once. When its size changes, the
// picture it has is stretched to the new size until that size holds for a second frame
// (a held weapon seen at a slant changes its height every frame: it is never pictured
// again and again); then the new size gets a picture of its own. The pictures belong to
// one canvas; the least recently used go when there are too many, and once the frame's
// budget of new pictures is spent, a sprite with no picture is drawn as shapes.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/Math.h"
#include "engine/render/RenderTypes.h"

namespace rb {

class Canvas;
struct VectorSprite;

class SpritePictures {
 public:
  struct Limits {
    int maxPictures = 160;
    int64_t maxPixels = 2'000'000;  // 8 MB of layers
    int maxSide = 2048;             // px
    int64_t maxArea = 160'000;      // px of one picture; bigger sprites are drawn as shapes
    int newPerFrame = 8;
  };
  SpritePictures() = default;
  explicit SpritePictures(Limits limits) : limits_(limits) {}

  // Draws like DrawSprite, from the sprite's picture at this size and tint (made now if
  // the frame's budget allows). False when it did not draw: the caller draws the shapes.
  bool Draw(Canvas& canvas, const VectorSprite& sprite, Vec2 screenPos, float angleDeg, Vec2 pixelScale, Color tint,
            float alpha);
  // Called as a frame begins.
  void NewFrame();
  // Forgets every picture (their layers are the canvas's to free).
  void Clear(Canvas* canvas);

  int Count() const { return static_cast<int>(pictures_.size()); }
  int64_t Pixels() const { return pixels_; }

 private:
  struct Key {
    uint64_t sprite;
    uint32_t shapes;
    uint32_t tint;
    int32_t sx, sy;  // px per unit, in size steps
    bool operator==(const Key&) const = default;
    // The same sprite and tint at any size.
    Key Look() const { return {sprite, shapes, tint, 0, 0}; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Picture {
    LayerId layer = 0;
    int w = 0, h = 0;
    Vec2 origin;  // the sprite's local origin in the picture, px
    float sx = 1, sy = 1;
    uint64_t lastFrame = 0;
  };
  void EvictFor(Canvas& canvas, int64_t pixels);

  Limits limits_;
  std::unordered_map<Key, Picture, KeyHash> pictures_;
  // Per sprite and tint: the size of its newest picture.
  std::unordered_map<Key, Key, KeyHash> newest_;
  // Sizes asked for without a picture, and the frame they were last asked in.
  std::unordered_map<Key, uint64_t, KeyHash> asked_;
  int64_t pixels_ = 0;
  uint64_t frame_ = 0;
  int madeThisFrame_ = 0;
};

}  // namespace rb
