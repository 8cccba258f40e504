// A bar filled to a fraction (0..1, clamped; not-a-number reads as 0). With `smooth`
// the fill moves toward a new value instead of jumping.
#pragma once

#include "engine/ui/Widget.h"

namespace rb::gui {

class ProgressBar : public Widget {
 public:
  explicit ProgressBar(std::string name = {});
  Color fill;   // the theme's primary green unless set
  Color track;  // the theme's inset colour unless set
  bool smooth = true;
  float speed = 1.5f;  // of the whole bar per second, when smooth

  void SetValue(float v, bool instant = false);
  float value() const { return value_; }
  float shown() const { return shown_; }

  void Update(float dt) override;

 protected:
  void Draw(DrawContext& ctx) override;

 private:
  float value_ = 0, shown_ = 0;
};

}  // namespace rb::gui
