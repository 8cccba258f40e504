// What the settings (and the program) call for the developer tools, the consent question
// and the community links. The screens themselves are in ConsentPopup.h and
// ConfigOverrideScreen.h; the frame figures, log, colliders, screenshots and recordings
// work by their keys in every scene (engine/runtime/DevOverlay.h).
//
// The settings pop-up calls them from its buttons: "Privacy" opens the usage-statistics
// switch and the delete (OpenPrivacy; the operations are consent::IsAllowed, Toggle and
// ClearLocalStatistics in services/AnalyticsConsent.h), "Community" the game's pages
// (OpenCommunity; CommunityLinks::List and Open in services/CommunityLinks.h), and
// "Developer", shown while DeveloperMode(), the override screen (OpenConfigOverrides).
#pragma once

namespace rb::screens {

// Opens the configuration-override screen over whatever shows; false when the game scene
// has none.
bool OpenConfigOverrides();
// The settings' Privacy and Community pop-ups (ui/PrivacyAndCommunity.h); false when the
// game scene has none.
bool OpenPrivacy();
bool OpenCommunity();
// --dev: the developer's entries are shown.
bool DeveloperMode();
void SetDeveloperMode(bool on);
// --dev: the override screen opens by itself once, when the game scene first starts (after
// the loading splash, or the tutorial on a first start). TakeOpenAtStart answers true once.
void OpenConfigOverridesAtStart();
bool TakeOpenAtStart();

}  // namespace rb::screens
