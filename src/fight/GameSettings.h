// The player's on/off settings as gameplay reads them ("ShowDamage", "Vibration", ...).
#pragma once

#include <string_view>

namespace rb::settings {

// True when the setting is on (the profile's rule for on/off settings).
bool IsOn(std::string_view key);

}  // namespace rb::settings
