// A large rounded button: a face with a darker bottom edge that it sinks by while pressed.
// Primary (green) for the one main action of a screen, Secondary (the card's lighter blue)
// for the others, Quiet (text only) for "no thanks". A disabled button keeps its shape at
// the theme's 40 % and takes no presses. An optional badge (a count, or "!") sits on the
// top right corner and pulses gently.
//
// A press acts once: on release over the button (a press dragged off it, or taken over by a
// scroll list, does nothing), or at once with Enter / A while it has the focus.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Icon.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace rb::gui {

enum class ButtonKind : uint8_t { Primary, Secondary, Quiet, Custom };

class Button : public Widget {
 public:
  explicit Button(std::string name = {}, std::string text = {}, ButtonKind kind = ButtonKind::Secondary);

  ButtonKind kind;
  Color color;  // the face of a Custom button
  std::string badge;  // empty: none
  std::function<void()> onClick;

  Label& label() { return *label_; }
  Icon& icon() { return *icon_; }
  void SetText(std::string text) { label_->text = std::move(text); }
  const std::string& text() const { return label_->text; }
  // Shows `sprite` left of the text (alone, centred, with no text); "" removes it.
  void SetIcon(std::string sprite);

  // What a press does (the toolkit calls it once per press): onClick, if enabled.
  void Click();
  bool pressed() const;  // drawn sunk
  int clickCount() const { return clicks_; }

  bool Interactive() const override { return true; }
  bool Focusable() const override { return true; }
  void PointerDown(Vec2 p) override;
  void PointerMove(Vec2 p) override;
  void PointerUp(Vec2 p, bool inside) override;
  void PointerCancel() override;
  void Activate() override;
  float FocusRadius() const override;
  void Update(float dt) override;

 protected:
  void Draw(DrawContext& ctx) override;
  void DrawOver(DrawContext& ctx) override;
  RectF ChildArea() const override;
  void PlaceChildren() override;

 private:
  Label* label_;
  Icon* icon_;
  bool down_ = false, inside_ = false;
  float keyDown_ = 0;
  int clicks_ = 0;
};

}  // namespace rb::gui
