// A pop-up: a card in the middle of the screen over a mask that dims everything behind it.
// It is a modal screen: while shown it takes every press, the focus and Back; a press on
// the mask (outside the card) raises onMaskClick. It starts hidden.
#pragma once

#include <functional>

#include "engine/ui/Panel.h"
#include "engine/ui/Screen.h"

namespace rb::gui {

// Dims its rectangle; a press released on it raises onClick.
class Mask : public Widget {
 public:
  explicit Mask(std::string name = {});
  Color color;  // the theme's mask unless set
  std::function<void()> onClick;
  // A rounded rectangle (screen px) left out, under an opaque card that covers it anyway:
  // dimming the whole screen is the costliest fill of a pop-up.
  RectF hole;
  float holeRadius = 0;
  bool Interactive() const override { return true; }
  void PointerUp(Vec2 p, bool inside) override;

 protected:
  void Draw(DrawContext& ctx) override;
};

class Popup : public Screen {
 public:
  explicit Popup(std::string name = {}, Vec2 cardSize = {560, 360});
  Panel& card() { return *card_; }
  Mask& mask() { return *mask_; }
  std::function<void()> onMaskClick;

 protected:
  void PlaceChildren() override;

 private:
  Mask* mask_;
  Panel* card_;
};

}  // namespace rb::gui
