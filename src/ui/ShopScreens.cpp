// The shop, character upgrades, talents screens of the game scene (see ScreenSets.h).
#include "ui/ScreenSets.h"

namespace rb::screens {

void AddShopScreens(GameObject&, UIController&) {}

bool OpenShopScreen(std::string_view) { return false; }

}  // namespace rb::screens
