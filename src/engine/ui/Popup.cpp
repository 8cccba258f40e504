#include "engine/ui/Popup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Tessellation.h"

namespace rb::gui {

Mask::Mask(std::string n) : Widget(std::move(n)), color(CurrentTheme().mask) {}

void Mask::PointerUp(Vec2, bool inside) {
  if (inside && onClick) {
    auto click = onClick;
    click();
  }
}

void Mask::Draw(DrawContext& ctx) {
  Canvas& c = ctx.canvas;
  const RectF& r = rect();
  // The hole, taken a pixel and a half in so the card's smoothed edge still has the mask under it.
  const float tuck = 1.5f;
  const RectF h = RectF::Intersect(r, {hole.x + tuck, hole.y + tuck, hole.w - 2 * tuck, hole.h - 2 * tuck});
  if (h.Empty()) {
    c.FillRect(r, color);
    return;
  }
  c.FillRect({r.x, r.y, r.w, h.y - r.y}, color);
  c.FillRect({r.x, h.Bottom(), r.w, r.Bottom() - h.Bottom()}, color);
  c.FillRect({r.x, h.y, h.x - r.x, h.h}, color);
  c.FillRect({h.Right(), h.y, r.Right() - h.Right(), h.h}, color);
  // The hole's corners are round: what lies between each corner and its arc is dimmed too.
  const float rad = std::clamp(holeRadius - tuck, 0.0f, 0.5f * std::min(h.w, h.h));
  if (rad < 0.5f) return;
  const Vec2 corners[4] = {{h.x, h.y}, {h.Right(), h.y}, {h.Right(), h.Bottom()}, {h.x, h.Bottom()}};
  const Vec2 centres[4] = {{h.x + rad, h.y + rad}, {h.Right() - rad, h.y + rad}, {h.Right() - rad, h.Bottom() - rad},
                           {h.x + rad, h.Bottom() - rad}};
  const int steps = std::max(2, tess::CircleSegments(rad, 0.25f) / 4);
  std::vector<Vec2> piece;
  // Hard edges: a smoothed one would blend twice where the piece meets the bands (its
  // curved side is under the card anyway).
  const bool smooth = c.AntiAlias();
  c.SetAntiAlias(false);
  for (int k = 0; k < 4; ++k) {
    piece.assign({corners[k]});
    const float start = 180.0f + 90.0f * static_cast<float>(k);
    for (int i = 0; i <= steps; ++i) {
      const float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
      piece.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * rad);
    }
    c.FillPolygon(piece, color);
  }
  c.SetAntiAlias(smooth);
}

void Popup::PlaceChildren() {
  // Only a card that hides what is under it may leave a hole in the mask: not while it
  // fades or grows in, nor when it is drawn see-through.
  const bool covers = card_->visible && card_->alpha >= 1 && card_->color.a >= 1 && alpha >= 1 && card_->scale == 1 &&
                      card_->offset == Vec2{};
  mask_->hole = {};
  if (!covers) return;
  // The card is laid out after this: where it will be.
  mask_->hole = Resolve(card_->layout, rect(), pixelScale());
  mask_->holeRadius = card_->radius * pixelScale();
}

Popup::Popup(std::string n, Vec2 cardSize) : Screen(std::move(n)) {
  const Theme& t = CurrentTheme();
  layout = Layout::Fill();
  modal = true;
  mask_ = &Add<Mask>();
  mask_->layout = Layout::Fill();
  mask_->onClick = [this] {
    if (onMaskClick) onMaskClick();
  };
  mask_->tweens.push_back(WidgetTween::Alpha(0, 1, t.showTime, kShowGroup));
  mask_->tweens.push_back(WidgetTween::Alpha(1, 0, t.hideTime, kHideGroup));
  card_ = &Add<Panel>();
  card_->layout = Layout::Centered(cardSize);
  card_->color = t.popupCard;
  AddDefaultTweens(*card_, t);
  SetShown(false);
}

}  // namespace rb::gui
