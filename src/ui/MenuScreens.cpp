// The main menu, daily reward, online bonus, missions screens of the game scene (see ScreenSets.h).
#include "ui/ScreenSets.h"

namespace rb::screens {

void AddMenuScreens(GameObject&, UIController&) {}

bool OpenMenuScreen(std::string_view) { return false; }

}  // namespace rb::screens
