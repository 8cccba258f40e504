// A label showing a number that counts up (or down) to a new value instead of jumping,
// written by `format` (plain digits unless set: the game groups its thousands its own way).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Label.h"

namespace rb::gui {

class Counter : public Label {
 public:
  explicit Counter(std::string name = {});
  std::function<std::string(int64_t)> format;
  float countTime = 0.8f;  // real seconds from the shown value to a new one

  // `animate`: count from the value shown now; otherwise show it at once.
  void SetValue(int64_t value, bool animate = true);
  int64_t value() const { return target_; }
  int64_t shownValue() const { return shown_; }

  void Update(float dt) override;

 private:
  void Show(int64_t v);
  int64_t from_ = 0, target_ = 0, shown_ = 0;
  float t_ = 1;
};

}  // namespace rb::gui
