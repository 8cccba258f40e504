// A one-line text the player edits: a press on it (or Enter while it has the focus) starts
// editing with the caret at the end; what is typed is added, Backspace takes the last
// character away, Enter keeps the text (onCommit) and Escape or the pad's B puts it back as
// it was. While it is being edited it has the keyboard: arrows do not move the focus and
// Back does not close the screen. A text wider than the field shows its end.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace rb::gui {

class TextField : public Widget {
 public:
  explicit TextField(std::string name = {}, std::string text = {});

  std::string text;
  size_t maxLength = 256;  // bytes
  float size = 26;         // reference px
  Color color = Color::White();
  std::function<void(const std::string&)> onCommit;

  bool editing() const { return editing_; }
  void BeginEditing();
  void Commit();
  void Cancel();

  bool Interactive() const override { return true; }
  bool Focusable() const override { return true; }
  void PointerUp(Vec2 p, bool inside) override;
  void Activate() override { BeginEditing(); }
  bool TakesTyping() const override { return editing_; }
  void Type(const Typing& typing) override;
  float FocusRadius() const override;
  void Update(float dt) override;

 protected:
  void Draw(DrawContext& ctx) override;

 private:
  bool editing_ = false;
  std::string before_;  // the text when editing began
  float blink_ = 0;
};

}  // namespace rb::gui
