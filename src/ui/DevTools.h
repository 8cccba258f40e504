// What the settings (and the program) call for the developer tools, the consent question
// and the community links. The screens themselves are in ConsentPopup.h and
// ConfigOverrideScreen.h; the frame figures, log, colliders, screenshots and recordings
// work by their keys in every scene (engine/runtime/DevOverlay.h).
//
// For the settings pop-up:
//   - a "Developer" entry, shown while DeveloperMode() (or behind a long press), calls
//     OpenConfigOverrides();
//   - the "Usage statistics" switch shows consent::IsAllowed() and calls consent::Toggle(),
//     and "Delete kept statistics" calls consent::ClearLocalStatistics()
//     (services/AnalyticsConsent.h);
//   - the community rows come from CommunityLinks::List() and each opens with
//     BridgeController::gInstance()->community.Open(link.id) (services/CommunityLinks.h).
#pragma once

namespace rb::screens {

// Opens the configuration-override screen over whatever shows; false when the game scene
// has none.
bool OpenConfigOverrides();
// --dev: the developer's entries are shown.
bool DeveloperMode();
void SetDeveloperMode(bool on);
// --dev: the override screen opens by itself once, when the game scene first starts (after
// the loading splash, or the tutorial on a first start). TakeOpenAtStart answers true once.
void OpenConfigOverridesAtStart();
bool TakeOpenAtStart();

}  // namespace rb::screens
