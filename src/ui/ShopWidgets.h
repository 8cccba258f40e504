// The widgets the spending screens are made of, on top of the interface toolkit: the item
// card of a list (its picture, caption, a tick, the selection's glowing border), the bar
// with a base and an upgraded part, the preview card that shows the shop's stickman, a dressed stickman picture, the Fire button
// that is held, and the talent tree with its links.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace rb {

class StickShopDisplayController;
struct OutfitData;

namespace screens {

// A card of a list of equal cards: a picture in its upper part, a caption line below (with
// an optional icon before it: a coin for a price), a tick in its corner when owned, and a
// glowing border while it is the selection. Pressing it selects it.
class ItemCard : public gui::Button {
 public:
  explicit ItemCard(std::string name);
  // The picture: an Icon by default, or a widget of the caller's.
  gui::Icon& pictureIcon() { return *icon_; }
  void SetPicture(std::unique_ptr<gui::Widget> picture);
  gui::Widget& picture() { return *picture_; }
  gui::Label& caption() { return *caption_; }
  gui::Icon& captionIcon() { return *captionIcon_; }
  bool selected = false;
  bool ticked = false;  // owned (outfits)
  bool dimmed = false;  // drawn at half brightness (a talent that cannot be learned yet)
  Color face;           // the card's face; the theme's inset colour unless set

  float FocusRadius() const override;

 protected:
  void Draw(gui::DrawContext& ctx) override;
  void DrawOver(gui::DrawContext& ctx) override;
  void PlaceChildren() override;

 private:
  gui::Icon* icon_;
  gui::Widget* picture_;
  gui::Label* caption_;
  gui::Icon* captionIcon_;
  gui::Icon* tick_;
};

// A bar of two parts: the base value, and the upgraded one (longer: the gain drawn in green;
// shorter: the base part left faded behind it, for figures an upgrade lowers).
class TwoPartBar : public gui::Widget {
 public:
  explicit TwoPartBar(std::string name = {}) : Widget(std::move(name)) {}
  float base = 0, upgraded = 0;  // 0..1
  bool showUpgraded = false;
  Color baseColor = Color::White();
  Color gainColor = Color::Rgb255(0, 255, 0);

 protected:
  void Draw(gui::DrawContext& ctx) override;
};

// The shop's preview card: the stage of the preview stickman drawn into the widget, with
// its floor, and whatever it fires until it leaves the card.
class ShopPreviewStage : public gui::Widget {
 public:
  explicit ShopPreviewStage(std::string name = {}) : Widget(std::move(name)) {}
  Ref<StickShopDisplayController> display;
  float worldHeight = 3.0f;  // world units from the card's top to its bottom

 protected:
  void Draw(gui::DrawContext& ctx) override;
};

// A standing stickman in an outfit, for the outfit cards and panel.
class OutfitPicture : public gui::Widget {
 public:
  explicit OutfitPicture(std::string name = {}) : Widget(std::move(name)) {}
  const OutfitData* outfit = nullptr;
  Color body = Color::Rgb255(40, 140, 255);

 protected:
  void Draw(gui::DrawContext& ctx) override;
};

// A button that is held: `onHold(true)` when pressed, `onHold(false)` when let go. Enter or
// the pad's A hold it for a short burst.
class HoldButton : public gui::Button {
 public:
  using Button::Button;
  std::function<void(bool)> onHold;
  float keyBurst = 0.4f;  // seconds a key press holds it
  bool held() const { return held_; }

  bool KeepsDrag() const override { return true; }
  void PointerDown(Vec2 p) override;
  void PointerUp(Vec2 p, bool inside) override;
  void PointerCancel() override;
  void Activate() override;
  void Update(float dt) override;

 private:
  void Hold(bool on);
  bool held_ = false;
  float burst_ = 0;
};

// One branch of the talent tree: its nodes (the children, in the order given) in columns by
// their depth in the tree (how many prerequisites lead to them), each column centred, and a
// link drawn from every prerequisite in the branch to the node that needs it, lit once met.
class TalentTree : public gui::Widget {
 public:
  explicit TalentTree(std::string name = {}) : Widget(std::move(name)) {}
  struct Node {
    gui::Widget* widget = nullptr;
    std::vector<int> prerequisites;  // indices into nodes
    std::vector<bool> met;      // per requirement: lit
  };
  std::vector<Node> nodes;
  Vec2 nodeSize{112, 112};
  float maxColumnPitch = 190, rowPitch = 136;

  // Works out every node's column and row (call after filling `nodes`).
  void Arrange();
  int columnOf(size_t node) const { return node < columns_.size() ? columns_[node] : 0; }

 protected:
  void Draw(gui::DrawContext& ctx) override;
  void PlaceChildren() override;

 private:
  std::vector<int> columns_, rows_, columnSizes_;
};

}  // namespace screens
}  // namespace rb
