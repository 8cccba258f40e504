#include "engine/ui/Popup.h"

#include "engine/render/Canvas.h"

namespace rb::gui {

Mask::Mask(std::string n) : Widget(std::move(n)), color(CurrentTheme().mask) {}

void Mask::PointerUp(Vec2, bool inside) {
  if (inside && onClick) {
    auto click = onClick;
    click();
  }
}

void Mask::Draw(DrawContext& ctx) { ctx.canvas.FillRect(rect(), color); }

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
