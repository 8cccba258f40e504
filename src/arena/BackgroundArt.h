// The scenery behind the fight: a sky gradient and layers of simple silhouettes, drawn
// once into a cached canvas layer the size of the screen and copied every frame (a
// full-screen gradient drawn afresh would cost most of a frame in software).
#pragma once

#include "arena/ArenaStyle.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class BackgroundArt : public Renderer {
 public:
  arena::ArenaStyle style;

  BackgroundArt() {
    sortingLayerName = "Background";
    sortingOrder = -100;
    cacheAsScenery = true;
  }
  void Draw(RenderContext& ctx) override;
  // Draws the scenery straight onto the canvas at the given size (what the cache holds).
  void Paint(Canvas& canvas, float width, float height) const;
  // How many times the scenery was drawn into the cache (a new screen size redraws it).
  int paintCount() const { return paints_; }

 protected:
  void OnDestroyed() override;

 private:
  Canvas* cachedOn_ = nullptr;
  LayerId layer_ = 0;
  int layerW_ = 0, layerH_ = 0;
  int paints_ = 0;
};

}  // namespace rb
