// What the main menu asks of the match layer: Play starts a match, and the fight behind
// the menu starts and stops with it (quieter while a screen covers the menu).
#pragma once

namespace rb {
class MenuUI;
}

namespace rb::menuflow {

// Fills the menu's hooks with the scene's match driver and menu fight.
void Wire(MenuUI& menu);

}  // namespace rb::menuflow
