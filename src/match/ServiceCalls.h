// What the match asks of the outside services: advertising, analytics, haptics.
#pragma once

#include <functional>
#include <string>

namespace rb::service {

// Shows an interstitial for the placement when the pacing allows; `onClosed` runs once,
// shown or not.
void ShowInterstitial(const std::string& placement, std::function<void()> onClosed);
void LogLevelStart(int level);
void LogLevelComplete(int level);
void LogLevelFail(int level);
void VibratePop();
void VibratePeek();

}  // namespace rb::service
