// The settings, pause, notices screens of the game scene (see ScreenSets.h).
#include "ui/ScreenSets.h"

namespace rb::screens {

void AddSettingsScreens(GameObject&, UIController&) {}

bool OpenSettingsScreen(std::string_view) { return false; }

}  // namespace rb::screens
