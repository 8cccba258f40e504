// What the pause card does with the match: whether the match may pause now, and Quit to menu
// (the match removed, the menu shown).
#pragma once

namespace rb {
class PauseUI;
}

namespace rb::pauseflow {

// Connects the pause card's links to the quick-mode match.
void Wire(PauseUI& pause);

}  // namespace rb::pauseflow
