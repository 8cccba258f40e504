// An on/off settings toggle. It carries its setting's key, so new settings need no code:
// it shows the stored state, flips it on a click, and follows changes made elsewhere.
#pragma once

#include <functional>
#include <string>

#include "core/Event.h"

namespace rb {

class ButtonOnOff {
 public:
  std::string prefKey;
  // Called with the state to show (true: the "on" visual).
  std::function<void(bool)> onRefresh;

  explicit ButtonOnOff(std::string key, std::function<void(bool)> refresh = {});
  ButtonOnOff(const ButtonOnOff&) = delete;
  ButtonOnOff& operator=(const ButtonOnOff&) = delete;

  // A click, when the scene controller allows clicks: stores 1 when the setting is off,
  // 0 when it is on.
  void Click(bool canClick);
  bool IsOn() const;

 private:
  void Refresh();
  EventSubscription<const std::string&> sub_;
};

}  // namespace rb
