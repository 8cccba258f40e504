// The advertising gateway's verbose log: lines tagged "[QX]" that are written only while
// the stored switch "IsDeviceTest" is 1 (its default), or when told to always show, and
// the developer tools' switch that flips it.
#pragma once

#include <string>

namespace rb::gatewaylog {

void Debug_Log(const std::string& text, bool alwaysShowLog = false);
void Debug_LogWarning(const std::string& text, bool alwaysShowLog = false);
void Debug_LogError(const std::string& text, bool alwaysShowLog = false);
// Flips "IsDeviceTest" and shows the frame-rate display while it is on.
void ChangeTestMode();

}  // namespace rb::gatewaylog
