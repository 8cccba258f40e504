// How the versus screen and the versus match meet: the join screen's Fight starts the
// match with its roster, Rematch plays it again, Menu (and the join screen's Back) ends it
// and goes back to the main menu and its fight; the pause card pauses a round.
#pragma once

namespace rb {
class PauseUI;
class VersusController;
class VersusUI;
}  // namespace rb

namespace rb::versus {

void Wire(VersusUI& screen, VersusController& match);
// The pause card over a versus round: a round being fought may pause, and Quit to menu ends
// the versus. The hooks set before (the quick mode's) answer everything else.
void WirePause(PauseUI& pause, VersusController& match);

}  // namespace rb::versus
