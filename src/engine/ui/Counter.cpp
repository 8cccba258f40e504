/*
 * Counts from the number shown to a target: SetValue sets both ends and restarts t_, and Update
 * moves t_ to 1 and writes the eased number through Show.
 */
#include "engine/ui/Counter.h"

#include <cmath>

#include "engine/time/Tween.h"

namespace rb::gui {

Counter::Counter(std::string n) : Label(std::move(n)) {
  bold = true;
  Show(0);
}

void Counter::Show(int64_t v) {
  shown_ = v;
  text = format ? format(v) : std::to_string(v);
}

void Counter::SetValue(int64_t value, bool animate) {
  target_ = value;
  if (!animate || countTime <= 0) {
    from_ = value;
    t_ = 1;
    Show(value);
    return;
  }
  // Starting from the shown number keeps a change in mid-count from jumping.
  from_ = shown_;
  t_ = 0;
}

void Counter::Update(float dt) {
  if (t_ >= 1) {
    if (shown_ != target_ || (format && text.empty())) Show(target_);
    return;
  }
  t_ = std::min(1.0f, t_ + dt / countTime);
  const double p = EaseValue(Ease::OutCubic, t_);
  Show(t_ >= 1 ? target_ : from_ + static_cast<int64_t>(std::llround(static_cast<double>(target_ - from_) * p)));
}

}  // namespace rb::gui
