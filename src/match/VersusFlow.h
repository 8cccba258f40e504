// How the versus screen and the versus match meet: the join screen's Fight starts the
// match with its roster, Rematch plays it again, Menu (and the join screen's Back) ends it
// and goes back to the main menu and its fight.
#pragma once

namespace rb {
class VersusController;
class VersusUI;
}  // namespace rb

namespace rb::versus {

void Wire(VersusUI& screen, VersusController& match);

}  // namespace rb::versus
