/*
 * Keeps a toggle's visual in step with a stored setting: construction, clicks and change events
 * all end in Refresh, which rereads the store.
 */
#include "progression/ButtonOnOff.h"

#include "progression/UserData.h"

namespace rb {

ButtonOnOff::ButtonOnOff(std::string key, std::function<void(bool)> refresh)
    : prefKey(std::move(key)), onRefresh(std::move(refresh)) {
  // The handler captures this, so the button must stay at its address while subscribed.
  sub_ = EventSubscription<const std::string&>(UserData::onChangeParameterBool, [this](const std::string& name) {
    if (name == prefKey) Refresh();
  });
  Refresh();
}

void ButtonOnOff::Click(bool canClick) {
  if (!canClick) return;
  UserData::Set(prefKey, IsOn() ? 0 : 1);
  Refresh();
}

bool ButtonOnOff::IsOn() const { return UserData::Is(prefKey); }

void ButtonOnOff::Refresh() {
  if (onRefresh) onRefresh(IsOn());
}

}  // namespace rb
