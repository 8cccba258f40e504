/*
 * Runs the switch from one interface state to the next: it records the states, sets the adverts,
 * shows the one full screen that belongs to the new state, hides the others and then tells the
 * listeners. The free functions in screens forward to the controller if there is one, so callers
 * need neither its header nor a check.
 */
#include "ui/UIController.h"

#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "services/BridgeController.h"
#include "stickman/InputController.h"
#include "ui/GameUI.h"
#include "ui/InGameUI.h"

namespace rb {

const char* GameUIStateName(GameUIState s) {
  switch (s) {
    case GameUIState::None: return "None";
    case GameUIState::Menu: return "Menu";
    case GameUIState::Shop: return "Shop";
    case GameUIState::UpgradeCharacter: return "UpgradeCharacter";
    case GameUIState::Talents: return "Talents";
    case GameUIState::InGame: return "InGame";
    case GameUIState::EndGame: return "EndGame";
    case GameUIState::DailyReward: return "DailyReward";
    case GameUIState::Setting: return "Setting";
    case GameUIState::DailyMission: return "DailyMission";
    case GameUIState::PreGame: return "PreGame";
    case GameUIState::Revival: return "Revival";
    case GameUIState::Versus: return "Versus";
  }
  return "?";
}

namespace screens {
void SwitchState(GameUIState s) {
  if (UIController* ui = UIController::gInstance()) ui->SwitchState(s);
}
void BackToLastState() {
  if (UIController* ui = UIController::gInstance()) ui->BackToLastState();
}
}  // namespace screens

// Slots may be null, so callers must test each one. A new full screen has to be added both here
// and in TargetOf: this list decides what gets hidden, the other what gets shown.
std::array<GameUI*, 8> UIController::gameUIs() const {
  return {menuUI, shopUI, uiUpgradeCharacterParameter, uiTalents, inGameUI, endGameUI, dailyRewardUI, versusUI};
}

namespace {
// The full screen each state shows; none for the states of pop-ups.
GameUI* TargetOf(const UIController& ui, GameUIState s) {
  switch (s) {
    case GameUIState::Menu: return ui.menuUI;
    case GameUIState::Shop: return ui.shopUI;
    case GameUIState::UpgradeCharacter: return ui.uiUpgradeCharacterParameter;
    case GameUIState::Talents: return ui.uiTalents;
    case GameUIState::InGame: return ui.inGameUI;
    case GameUIState::EndGame: return ui.endGameUI;
    case GameUIState::DailyReward: return ui.dailyRewardUI;
    case GameUIState::Versus: return ui.versusUI;
    // A null target matches no screen, so SwitchState hides all the full screens when a pop-up's
    // state begins.
    default: return nullptr;
  }
}
}  // namespace

void UIController::ApplyAdverts(GameUIState s) {
  // Without the bridge there are no adverts to steer, and the switch goes on as usual. States that
  // do not mention the banner below leave it as the previous state had it.
  BridgeController* gateway = BridgeController::gInstance();
  if (!gateway) return;
  BannerAds& banner = gateway->banner;
  NativeAdPanel& native = gateway->native;
  switch (s) {
    case GameUIState::None: break;
    case GameUIState::Menu:
      banner.HideBanner();
      native.ShowLarge();
      break;
    case GameUIState::Shop: {
      // On a narrow screen the shop leaves room for a banner along its top.
      const Camera* cam = Camera::main();
      // A 1024 by 768 view gives 1.33 and gets the banner; 1920 by 1080 gives 1.78 and does not.
      // With no camera or a zero height, 16:9 is assumed, which also means no banner.
      const float aspect = cam && cam->screenHeight() > 0 ? cam->screenWidth() / cam->screenHeight() : 16.0f / 9;
      if (aspect < 1.55f) banner.ShowBanner(true, true);
      else banner.HideBanner();
      native.HideAll();
      break;
    }
    case GameUIState::UpgradeCharacter: native.HideAll(); break;
    case GameUIState::Talents:
    case GameUIState::DailyReward:
      banner.HideBanner();
      native.HideAll();
      break;
    case GameUIState::InGame: {
      // The banner shows while the player's on-screen controls do (and follows them from
      // here: the match links the two).
      const InputController* controls = InputController::gInstance();
      if (controls && controls->IsControlShowing()) banner.ShowBanner(true, true);
      else banner.HideBanner();
      native.HideAll();
      break;
    }
    case GameUIState::EndGame:
    case GameUIState::Setting:
    case GameUIState::DailyMission:
    case GameUIState::Revival: native.ShowLarge(); break;
    case GameUIState::PreGame: native.ShowSmall(); break;
    // Players at one screen with nothing over their fight.
    case GameUIState::Versus:
      banner.HideBanner();
      native.HideAll();
      break;
  }
}

void UIController::SwitchState(GameUIState nextState) {
  if (nextState == currentState) return;
  log::Info("[QX] Start Switch State | lastState: {} | currentState: {} | nextState: {}", GameUIStateName(lastState),
            GameUIStateName(currentState), GameUIStateName(nextState));
  // Both fields change before any screen is called, so code run by SShow or HHide already sees the
  // new state. Going back is itself a switch: after Menu, then Shop, going back gives Menu with
  // Shop as the last state, and going back again returns to Shop.
  lastState = currentState;
  currentState = nextState;
  ApplyAdverts(nextState);
  GameUI* target = TargetOf(*this, nextState);
  for (GameUI* screen : gameUIs()) {
    if (!screen) continue;
    // HHide also reaches screens that are already hidden, so it has to tolerate repeated calls.
    if (screen == target) screen->SShow();
    else screen->HHide();
  }
  log::Info("[QX] Finish Switch State | currentState: {}", GameUIStateName(currentState));
  // Raised last, so listeners find the screens and adverts already changed.
  onStateChanged.Invoke(currentState);
}

}  // namespace rb
