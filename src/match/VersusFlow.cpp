/*
 * Fills the callback slots of the versus screen and the pause card with lambdas that drive the
 * match. Each lambda keeps Ref handles or looks a singleton up when it runs, and tests it before
 * use. WirePause wraps the hooks it finds on the pause card, so it has to run after those have
 * been set.
 */
#include "match/VersusFlow.h"

#include "engine/scene/Object.h"
#include "match/MenuVisualEffectController.h"
#include "match/VersusController.h"
#include "ui/PauseUI.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"
#include "ui/VersusUI.h"

namespace rb::versus {

void Wire(VersusUI& screen, VersusController& match) {
  Ref<VersusUI> ui(&screen);
  Ref<VersusController> m(&match);
  screen.onFight = [ui, m] {
    if (ui && m) m->StartMatch(ui->roster);
  };
  screen.onRematch = [m] {
    if (m) m->Rematch();
  };
  screen.onMenu = [m] {
    if (m) m->EndMatch();
    if (UIController* machine = UIController::gInstance()) machine->SwitchState(GameUIState::Menu);
    if (MenuVisualEffectController* show = MenuVisualEffectController::gInstance()) show->CheckShowMenuVisual(true);
    if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayMenuMusic();
  };
}

void WirePause(PauseUI& pause, VersusController& match) {
  Ref<VersusController> m(&match);
  auto inVersus = [] {
    const VersusUI* v = VersusUI::gInstance();
    return v && v->IsShow;
  };
  // The hook set earlier is copied into before, ahead of the assignment. Reading
  // pause.matchPausable inside the lambda instead would make it call itself without end.
  pause.matchPausable = [inVersus, m, before = pause.matchPausable] {
    if (inVersus()) return m && m->Fighting();
    return before && before();
  };
  pause.quitToMenu = [inVersus, before = pause.quitToMenu] {
    if (!inVersus()) {
      if (before) before();
      return;
    }
    // Goes through the screen's own onMenu, so quitting from the pause card takes the same way out
    // as the Menu button.
    if (VersusUI* v = VersusUI::gInstance(); v && v->onMenu) v->onMenu();
  };
}

}  // namespace rb::versus
