/*
 * Adapts the meta game's logic objects to the scene's screens: a wrapper gives its logic a set of
 * callbacks, shows or hides itself first and the logic second, and passes clicks on. The callbacks
 * look up the menu, the state machine and the gateway when they run, not when they are made, so
 * the set can be filled before those exist. The missions pop-up replaces some of the callbacks,
 * because its own show and hide already move the state machine.
 */
#include "ui/MetaScreens.h"

#include "core/Log.h"
#include "fight/ServiceCalls.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/MenuUI.h"
#include "ui/UIController.h"

namespace rb {

namespace {
GameUIState StateOf(MetaScreen s) {
  switch (s) {
    case MetaScreen::Menu: return GameUIState::Menu;
    case MetaScreen::DailyReward: return GameUIState::DailyReward;
    case MetaScreen::DailyMission: return GameUIState::DailyMission;
  }
  return GameUIState::Menu;
}
}  // namespace

ScreenLinks ShellLinks() {
  ScreenLinks l;
  l.canClick = [](const void* button, float delay) { return App::CanClick(button, delay); };
  l.switchState = [](MetaScreen s) {
    if (UIController* ui = UIController::gInstance()) ui->SwitchState(StateOf(s));
  };
  l.backToLastState = [] {
    if (UIController* ui = UIController::gInstance()) ui->BackToLastState();
  };
  l.showRewarded = [](const std::string& placement, std::function<void()> onPaid) {
    // The gateway plays the video and gets onPaid; without a gateway onPaid is dropped uncalled,
    // so no reward is paid.
    if (BridgeController* g = BridgeController::gInstance()) g->pacing.ShowRewarded(placement, std::move(onPaid));
    else log::Warn("No advertising gateway: the video for \"{}\" cannot play", placement);
  };
  l.showInterstitial = [](const std::string& placement, std::function<void()> onClosed) {
    service::ShowInterstitial(placement, std::move(onClosed));
  };
  l.logEvent = [](const std::string& name) {
    if (BridgeController* g = BridgeController::gInstance()) g->events.LogEvent(name);
  };
  l.refreshMenuNoty = [] {
    if (MenuUI* m = MenuUI::gInstance()) m->CheckNoty();
  };
  l.showMenuVisual = [](bool show) {
    MenuUI* m = MenuUI::gInstance();
    // The scene fills showFight and hideFight, and calling an empty std::function throws, so each
    // is tested before its call.
    if (!m) return;
    if (show && m->showFight) m->showFight(true);
    if (!show && m->hideFight) m->hideFight();
  };
  return l;
}

// ---- the daily reward ----

DailyRewardScreen* DailyRewardScreen::gInstance() {
  UIController* ui = UIController::gInstance();
  return ui ? dynamic_cast<DailyRewardScreen*>(ui->dailyRewardUI) : nullptr;
}

void DailyRewardScreen::OnCreate() {
  GameUI::OnCreate();
  // SShow, HHide and the clicks use logic without a null check, so it has to be made here, before
  // any of them.
  logic = std::make_unique<DailyRewardUI>(ShellLinks());
}

void DailyRewardScreen::SShow() {
  if (IsShow) return;
  GameUI::SShow();
  logic->SShow();
  // The gift is the menu scene's first screen: the fight runs behind it already.
  logic->links.ShowMenuVisual(true);
}

void DailyRewardScreen::HHide() {
  if (!IsShow) return;
  GameUI::HHide();
  logic->HHide();
}

// ---- the online bonus ----

void OnlineBonusPopup::OnCreate() {
  PopupUI::OnCreate();
  logic = std::make_unique<OnlineBonusUI>(ShellLinks());
}

void OnlineBonusPopup::SShow() {
  if (IsShow) return;
  PopupUI::SShow();
  logic->SShow();
}

void OnlineBonusPopup::HHide() {
  if (!IsShow) return;
  PopupUI::HHide();
  logic->HHide();
}

void OnlineBonusPopup::ClickClaim() {
  logic->ClickClaim();
  // The logic decides whether the claim closes it; a claim that leaves it showing keeps the pop-up
  // open too.
  if (!logic->isShowing) HHide();
}

void OnlineBonusPopup::OnFrame() {
  // A video that paid out closes the logic's pop-up from its callback.
  if (IsShow && !logic->isShowing) HHide();
}

// ---- the missions ----

void MissionsPopup::OnStart() { MakeLogic(); }

void MissionsPopup::MakeLogic() {
  ScreenLinks l = ShellLinks();
  // The pop-up's own show and hide move the state machine; the logic's hide (after the
  // mask's interstitial) hides the pop-up.
  l.switchState = nullptr;
  l.backToLastState = [this] { HHide(); };
  // Either grid bumps the same counter, so the argument is not needed.
  l.relayoutGrid = [this](MissionGrid) { ++rowsVersion_; };
  logic = std::make_unique<DailyMissionUI>(std::move(l));
  logic->InstantiateAchievement();
  ++rowsVersion_;
}

void MissionsPopup::SShow() {
  if (IsShow) return;
  // A show can come before OnStart, while logic is still null.
  if (!logic) MakeLogic();
  PopupUI::SShow();
  logic->SShow();
  logic->InstantiateDailyMission();
  logic->InstantiateAchievement();
  tab = MissionGrid::Daily;
}

void MissionsPopup::HHide() {
  if (!IsShow) return;
  PopupUI::HHide();
  // The logic's hide can call backToLastState, which leads back into this method; the IsShow check
  // above then ends the second call. Logic that is already hidden is left alone.
  if (logic && logic->isShowing) logic->HHide();
  // Collecting a reward while the pop-up was open can change what the menu's badges should show.
  if (MenuUI* m = MenuUI::gInstance()) m->CheckNoty();
}

void MissionsPopup::ClickMask() {
  if (logic) logic->ClickMask();
  else HHide();
}

// ---- the menu scene's start ----

void MenuSceneController::OnCreate() {
  controller.links = ShellLinks();
  // A borrowed pointer: the screen owns the logic. It stays null if the screen has not made its
  // logic yet, and OnStart then looks again.
  if (DailyRewardScreen* d = DailyRewardScreen::gInstance()) controller.dailyRewardUI = d->logic.get();
}

void MenuSceneController::OnStart() {
  if (!controller.dailyRewardUI) {
    if (DailyRewardScreen* d = DailyRewardScreen::gInstance()) controller.dailyRewardUI = d->logic.get();
  }
  if (checkDailyOnStart) controller.CheckDaily();
}

}  // namespace rb
