// Facts about the device and the installed game that the services report or depend on.
#pragma once

#include <string>

#include "engine/device/DateTime.h"

namespace rb::device {

// The game's version text ("0.1.0"); tests and tools may set another.
const std::string& AppVersion();
void SetAppVersion(std::string version);

// The day this build was compiled (midnight, UTC): no true date can lie before it, which
// bounds what a server may claim the date to be. Tests may set another.
const DateTime& BuildDay();
void SetBuildDay(DateTime day);

// A random identifier made on the first start and kept in the preference store (key
// "DeviceUniqueIdentifier"), so analytics can tell devices apart without any personal data.
std::string DeviceUniqueIdentifier();

// The operating system's API level; desktops have none and answer 0.
int ApiLevel();

// Wi-Fi adapter states, numbered as phones report them.
enum class WifiState { Disabling = 0, Disabled = 1, Enabling = 2, Enabled = 3, Unknown = 4 };
struct WifiReading {
  WifiState state = WifiState::Unknown;
  std::string error;  // set when the state could not be read
};
// On Linux: Enabled while any network interface other than loopback is up and running,
// Disabled when none is.
WifiReading QueryWifiState();
// Whether the device has any route to a network at all (same test as above).
bool IsNetworkReachable();

// Opens a web page in the system's browser (SDL's URL opening). Only http and https
// addresses are opened: a link that came from outside (remote configuration) never starts
// anything else. False, with a log line, when it was refused or could not be opened.
bool OpenUrl(const std::string& url);

// Short vibration pulses; desktops have no motor, so the pulse is only logged.
enum class HapticPulse { Pop, Peek };
void Haptic(HapticPulse pulse);

}  // namespace rb::device
