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
// From now on the banner advertisement shows at the top, full width, whenever the
// player's on-screen controls show, and hides when they hide. Linking again changes nothing.
void LinkBannerToControls();
// The height of the banner on screen in pixels, 0 while none shows.
float BannerHeight();

}  // namespace rb::service
