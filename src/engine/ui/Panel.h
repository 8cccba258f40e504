// A card: a rounded rectangle in the night-blue of the interface with a soft shadow below,
// or any plain rounded fill. It absorbs presses, so a card over a pop-up's mask is no way
// through to the mask.
#pragma once

#include "engine/ui/Widget.h"

namespace rb::gui {

class Panel : public Widget {
 public:
  explicit Panel(std::string name = {});
  Color color;          // the theme's card colour unless set
  float radius;         // reference px; the theme's card radius unless set
  bool shadow = true;

  float FocusRadius() const override { return radius * pixelScale(); }

 protected:
  void Draw(DrawContext& ctx) override;
};

}  // namespace rb::gui
