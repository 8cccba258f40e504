// The consent question, the configuration-override screen and the settings' privacy and
// community pop-ups of the game scene (see ScreenSets.h and DevTools.h).
#include <utility>

#include "engine/scene/GameObject.h"
#include "ui/ConfigOverrideScreen.h"
#include "ui/ConsentPopup.h"
#include "ui/DevTools.h"
#include "ui/PrivacyAndCommunity.h"
#include "ui/ScreenSets.h"

namespace rb::screens {

namespace {
bool gDeveloperMode = false;
bool gOpenAtStart = false;
}

void AddDevScreens(GameObject& ui, UIController&) {
  ui.AddComponent<ConsentUI>();
  ui.AddComponent<ConfigOverrideUI>();
  ui.AddComponent<PrivacyUI>();
  ui.AddComponent<CommunityUI>();
  if (ScreenHost* host = ui.GetComponent<ScreenHost>()) {
    host->Add(ui.AddComponent<PrivacyAndCommunityView>());
    host->Add(ui.AddComponent<ConfigOverrideView>());
    host->Add(ui.AddComponent<ConsentView>());  // after: the question stays in front
  }
}

bool OpenDevScreen(std::string_view name) {
  if (name == "consent") {
    if (ConsentUI* c = ConsentUI::gInstance()) c->SShow();
    return ConsentUI::gInstance() != nullptr;
  }
  if (name == "config-overrides") return OpenConfigOverrides();
  // The settings' own pop-ups, over the settings they belong to.
  if (name == "privacy") return OpenSettingsScreen("settings") && OpenPrivacy();
  if (name == "community") return OpenSettingsScreen("settings") && OpenCommunity();
  return false;
}

bool OpenConfigOverrides() {
  ConfigOverrideUI* s = ConfigOverrideUI::gInstance();
  if (!s) return false;
  s->SShow();
  return true;
}

bool DeveloperMode() { return gDeveloperMode; }
void SetDeveloperMode(bool on) { gDeveloperMode = on; }
void OpenConfigOverridesAtStart() { gOpenAtStart = true; }
bool TakeOpenAtStart() { return std::exchange(gOpenAtStart, false); }

}  // namespace rb::screens
