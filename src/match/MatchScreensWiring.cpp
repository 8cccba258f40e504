/*
 * Connects the match's screens to the running match through callbacks, and opens those screens by
 * name over a real match for a picture. Wire runs once the screens are on the UI object; it
 * installs the hooks and hands OpenForPicture to the screens layer, to be called later with a
 * screen's name. The click guard and the talent hook look their controller up when they are
 * called, so they keep no pointer to a scene object.
 */
#include "match/MatchScreensWiring.h"

#include <string_view>

#include "core/Log.h"
#include "fight/DamageTypes.h"
#include "match/EndGameFlow.h"
#include "match/GameController.h"
#include "match/QuickModeController.h"
#include "progression/GameManager.h"
#include "progression/QuickModeStat.h"
#include "progression/UserData.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/EndGamePopups.h"
#include "ui/MatchScreens.h"
#include "ui/UIController.h"

namespace rb::matchscreens {

void SetPictureStatistics(bool won) {
  GameManager* gm = GameManager::gInstance();
  if (!gm) return;
  // The reset comes first, since it would wipe the values set below.
  gm->ResetAllIngameStat();
  gm->SetIngameStatLevel(UserData::CurrentPlayingLevel());
  gm->SetIngameStatValue(IngameStatType::CompleteLevel, won ? UserData::CurrentPlayingLevel() : 0);
  gm->SetIngameStatValue(IngameStatType::Kill, won ? 3 : 1);
  gm->SetIngameStatValue(IngameStatType::Damage, won ? 600 : 250);
  gm->SetIngameStatValue(IngameStatType::Headshot, won ? 1 : 0);
  QuickModeManager::stat.result = won ? QuickModeResult::Win : QuickModeResult::Lose;
}

namespace {

// A real match under the screen: the arena, the fighters, the weapon choice.
bool OpenForPicture(std::string_view name) {
  QuickModeController* q = QuickModeController::gInstance();
  if (!q) return false;
  // Unlike Play, this way of starting sends no level-start event to the service.
  q->ClickPlayFromMenu();
  if (name == "pregame") return true;
  if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance()) pre->HHide();  // the wave starts
  if (name == "revival") {
    // Set after the match is created, because CreateGame clears the flag; OnStickmanDie then
    // passes over the free revival and goes on to the offer.
    q->isFreeRevival = true;  // the paid offer, not the talent's free revival
    CharacterInformation* me = q->mainPlayer();
    if (me && me->characterHealth) me->characterHealth->Die(q->players[1].Get(), DamageSource::Punch, nullptr);
    const RevivalUI_Rewarded* rev = RevivalUI_Rewarded::gInstance();
    return rev && rev->IsShow;
  }
  // The end screen over the arena, as the end routine leaves it, paying nothing.
  q->isEndGame = true;
  // With isEndGame already set, OnStickmanDie ignores further deaths, so none of them leads to Win
  // or Lose.
  q->StopSpawner();
  if (InputController* in = InputController::gInstance()) in->HideController(false);
  // Any name that gets this far other than "end-win" shows the lost match.
  SetPictureStatistics(name == "end-win");
  EndGameUI* end = EndGameUI::gInstance();
  UIController* ui = UIController::gInstance();
  if (!end || !ui) return false;
  end->preview = true;
  ui->SwitchState(GameUIState::EndGame);
  return end->IsShow;
}

}  // namespace

void Wire(GameObject& ui) {
  if (EndGameUI* end = ui.GetComponent<EndGameUI>()) endgame::Wire(*end);
  if (ChooseWeaponPregameUI* pre = ui.GetComponent<ChooseWeaponPregameUI>()) {
    pre->sceneGuard = [](const void* button) {
      GameController* gc = GameController::gInstance();
      // Without a GameController the click passes, so the button still works.
      return !gc || gc->CanClick(button);
    };
  }
  if (UITalentRemind* remind = ui.GetComponent<UITalentRemind>()) {
    remind->onUpgradeNow = [] {
      if (QuickModeController* q = QuickModeController::gInstance()) q->DestroyGame();
    };
  }
  screens::SetMatchScreenOpener(OpenForPicture);
}

}  // namespace rb::matchscreens
