// Short notices, one at a time, at the top of the screen: texts wait in a queue and each is
// shown in turn; one stays up `shortTime` when more are waiting, else `longTime`, then
// leaves, and the next comes in once it is gone.
#pragma once

#include <deque>
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Screen.h"

namespace rb::gui {

class ToastQueue : public Widget {
 public:
  explicit ToastQueue(std::string name = "toasts");
  bool canPush = true;  // false holds the queue (nothing new comes in)
  float shortTime = 1, longTime = 3;  // real seconds

  void Push(std::string text);
  size_t waiting() const { return queue_.size(); }
  // The toast on screen (also while it leaves), or null.
  const std::string* current() const;
  Screen& toast() { return *toast_; }
  Label& label() { return *label_; }

  void Update(float dt) override;

 private:
  std::deque<std::string> queue_;
  Screen* toast_;
  Panel* card_;
  Label* label_;
  float hold_ = 0;
};

}  // namespace rb::gui
