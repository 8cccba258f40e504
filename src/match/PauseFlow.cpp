#include "match/PauseFlow.h"

#include "match/QuickModeController.h"
#include "ui/MatchScreens.h"
#include "ui/PauseUI.h"
#include "ui/UIController.h"

namespace rb::pauseflow {

void Wire(PauseUI& pause) {
  // A match pauses while it is being fought or about to be; not while a wave's end slides
  // the next arena in on real-time waits, and not once it is decided (its end runs on real
  // time into the end screen). A pause asked for then comes as soon as the next wave starts.
  pause.matchPausable = [] {
    const QuickModeController* q = QuickModeController::gInstance();
    return q && q->mainPlayer() && !q->isEndGame && !q->isEndWave;
  };
  pause.quitToMenu = [] {
    // The match's pop-ups go without their answers: a weapon choice closed by Fight would
    // start the fight, a revival offer closed by a hide would revive.
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance()) pre->DisablePanel();
    if (RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance()) rev->DisablePanel();
    if (QuickModeController* q = QuickModeController::gInstance()) q->DestroyGame();
    if (UIController* ui = UIController::gInstance()) ui->SwitchState(GameUIState::Menu);
  };
  pause.startMatch = [] {
    if (QuickModeController* q = QuickModeController::gInstance()) q->Play();
  };
}

}  // namespace rb::pauseflow
