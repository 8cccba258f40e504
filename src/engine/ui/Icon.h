// A vector icon: a sprite of the sprite library (content/sprites: "icon-video",
// "weapon_pistol", ...) or one built in code, fitted into the widget's rectangle with its
// proportions kept. Tinted shapes take `color`.
#pragma once

#include <memory>
#include <string>

#include "engine/render/VectorSprite.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

class Icon : public Widget {
 public:
  explicit Icon(std::string name = {}, std::string sprite = {});
  std::string sprite;
  std::shared_ptr<const VectorSprite> ownSprite;  // used instead of `sprite` when set
  Color color = Color::White();

 protected:
  void Draw(DrawContext& ctx) override;
};

}  // namespace rb::gui
