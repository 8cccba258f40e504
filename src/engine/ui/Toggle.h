// An on/off switch: a pill whose knob slides across, green when on.
#pragma once

#include <functional>

#include "engine/ui/Widget.h"

namespace rb::gui {

class Toggle : public Widget {
 public:
  explicit Toggle(std::string name = {}, bool on = false);
  std::function<void(bool)> onChanged;

  bool on() const { return on_; }
  // `notify`: raise onChanged when the state changes.
  void Set(bool on, bool notify = true);

  bool Interactive() const override { return true; }
  bool Focusable() const override { return true; }
  void PointerUp(Vec2 p, bool inside) override;
  void Activate() override { Set(!on_); }
  float FocusRadius() const override { return rect().h * 0.5f; }
  void Update(float dt) override;

 protected:
  void Draw(DrawContext& ctx) override;

 private:
  bool on_;
  float knob_;  // 0 off .. 1 on, eased
};

}  // namespace rb::gui
