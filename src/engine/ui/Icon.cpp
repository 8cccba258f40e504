#include "engine/ui/Icon.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpritePictures.h"

namespace rb::gui {

Icon::Icon(std::string n, std::string s) : Widget(std::move(n)), sprite(std::move(s)) {}

void Icon::Draw(DrawContext& ctx) {
  const VectorSprite* s = ownSprite.get();
  if (!s && !sprite.empty() && ctx.sprites) {
    s = ctx.sprites->Find(sprite);
    if (!s) {
      static std::string reported;
      if (reported != sprite) {
        reported = sprite;
        log::Warn("ui: there is no sprite '{}' for icon '{}'; it is not drawn", sprite, name);
      }
    }
  }
  if (!s || rect().Empty()) return;
  const Vec2 size = s->boundsMax - s->boundsMin;
  if (!(size.x > 0) || !(size.y > 0)) return;
  const float k = std::min(rect().w / size.x, rect().h / size.y);
  const Vec2 mid = (s->boundsMin + s->boundsMax) * 0.5f;
  // The sprite's +y is up; the screen's is down.
  const Vec2 at = rect().Center() + Vec2{-mid.x * k, mid.y * k};
  // Icons stay one size for long: copied from a picture of them, not filled every frame.
  if (!ctx.canvas.Pictures().Draw(ctx.canvas, *s, at, 0, {k, k}, color, 1.0f)) DrawSprite(ctx.canvas, *s, at, 0, {k, k}, color, 1.0f);
}

}  // namespace rb::gui
