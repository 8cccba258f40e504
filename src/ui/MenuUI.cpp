/*
 * Holds the main menu's state and the operations behind its buttons, and draws nothing: the level
 * text and badge flags are plain fields for a view to read. They are renewed when the menu is
 * shown and, for the level and the badges, on UserData's events. Each button operation passes the
 * app's click guard first, then switches the state machine, opens a pop-up or runs the `play`
 * callback. Showing and hiding also drive the fight behind the menu through optional callbacks.
 */
#include "ui/MenuUI.h"

#include "core/Log.h"
#include "meta/missions/MissionManager.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "ui/MetaScreens.h"
#include "ui/SoundAndMusicController.h"
#include "ui/UIController.h"

namespace rb {

MenuUI* MenuUI::gInstance() {
  UIController* ui = UIController::gInstance();
  // Also null when the slot holds some other kind of GameUI.
  return ui ? dynamic_cast<MenuUI*>(ui->menuUI) : nullptr;
}

void MenuUI::OnCreate() {
  GameUI::OnCreate();
  // The subscriptions are kept in members because their callbacks use `this`.
  levelChanged_ = EventSubscription<>(UserData::onLevelChange, [this] { RefreshLevel(); });
  talentChanged_ = EventSubscription<>(UserData::onTalentChange, [this] { CheckNoty(); });
  RefreshLevel();
}

void MenuUI::RefreshLevel() { lblLevel = "Level " + std::to_string(UserData::CurrentPlayingLevel()); }

void MenuUI::CheckNoty() {
  GameManager* gm = GameManager::gInstance();
  talentBadge = gm && gm->TalentPointLeft() > 0;
  missionBadge = MissionManager::IsNotyDailyMission() || MissionManager::IsNotyAchievement();
}

void MenuUI::SShow() {
  // A repeated call must not start the fight or the music again.
  if (IsShow) return;
  GameUI::SShow();
  RefreshLevel();
  CheckNoty();
  if (showFight) showFight(false);
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayMenuMusic();
}

void MenuUI::HHide() {
  if (!IsShow) return;
  GameUI::HHide();
  // A pop-up over the menu (the missions, the settings) leaves the fight running behind it;
  // another full screen or a match stops it. The machine has already moved to the new state.
  UIController* ui = UIController::gInstance();
  // Without a machine the state counts as None, which is no pop-up, so the fight is stopped.
  const GameUIState now = ui ? ui->GetCurrentState() : GameUIState::None;
  const bool popupOver = now == GameUIState::DailyMission || now == GameUIState::Setting;
  if (!popupOver && hideFight) hideFight();
}

void MenuUI::ClickPlay() {
  // The button's address tells the guard which button it is; Play waits 0.5 s, the others 0.1 s.
  if (!App::CanClick(&playButton_, 0.5f)) return;
  ++plays_;
  log::Info("Menu: Play (level {})", UserData::CurrentPlayingLevel());
  if (play) play();
}

void MenuUI::SwitchToScreen(GameUIState state, const char* what) {
  UIController* ui = UIController::gInstance();
  if (!ui) return;
  // Any state but Shop and UpgradeCharacter is taken as Talents, so a new screen needs its own
  // case.
  const GameUI* target = state == GameUIState::Shop               ? ui->shopUI
                         : state == GameUIState::UpgradeCharacter ? ui->uiUpgradeCharacterParameter
                                                                  : ui->uiTalents;
  // Tested before the switch, so the menu is not left for a screen that does not exist.
  if (!target) {
    log::Warn("Menu: there is no {} screen in this build; the menu stays", what);
    return;
  }
  ui->SwitchState(state);
}

void MenuUI::ClickShop() {
  if (App::CanClick(&shopButton_, 0.1f)) SwitchToScreen(GameUIState::Shop, "shop");
}
void MenuUI::ClickUpgrade() {
  if (App::CanClick(&upgradeButton_, 0.1f)) SwitchToScreen(GameUIState::UpgradeCharacter, "upgrade");
}
void MenuUI::ClickTalents() {
  if (App::CanClick(&talentsButton_, 0.1f)) SwitchToScreen(GameUIState::Talents, "talents");
}

void MenuUI::ClickMissions() {
  if (!App::CanClick(&missionsButton_, 0.1f)) return;
  if (MissionsPopup* p = MissionsPopup::gInstance()) p->SShow();
}

void MenuUI::ClickSettings() {
  if (!App::CanClick(&settingsButton_, 0.1f)) return;
  UIController* ui = UIController::gInstance();
  if (!ui || !ui->ShowPopup(GameUIState::Setting)) log::Warn("Menu: there is no settings pop-up in this build");
}

void MenuUI::ClickOnlineBonus() {
  if (!App::CanClick(&bonusButton_, 0.1f)) return;
  if (OnlineBonusPopup* p = OnlineBonusPopup::gInstance()) p->SShow();
}

}  // namespace rb
