// The main menu as logic: the level label, the talent and mission badges, and what each
// button does (Play, Shop, Upgrade, Talents, Missions, Settings, the online bonus). Showing
// the menu starts the fight behind it and the menu theme; hiding it for another full
// screen stops the fight (a pop-up over the menu leaves it running, quieter).
//
// The match and the fight live a layer above the screens: the scene fills the hooks
// (play, showFight, hideFight) when it builds the menu.
#pragma once

#include <functional>
#include <string>

#include "core/Event.h"
#include "ui/GameUI.h"

namespace rb {

class MenuUI : public GameUI {
 public:
  // The state machine's menu screen, or null.
  static MenuUI* gInstance();

  // Shown.
  std::string lblLevel;       // "Level " + the level being played
  bool talentBadge = false;   // talent points are left to spend
  bool missionBadge = false;  // a daily mission or an achievement can be collected

  // Set by the scene: remove any match and start a new one; start (true: fresh weapons and
  // outfits) or stop the fight behind the menu.
  std::function<void()> play;
  std::function<void(bool start)> showFight;
  std::function<void()> hideFight;

  void SShow() override;
  void HHide() override;
  // Re-reads the badges (CheckNoty) and the level label.
  void CheckNoty();
  void RefreshLevel();

  // The buttons; each passes the click guard first (0.5 s for Play, 0.1 s for the rest).
  void ClickPlay();
  void ClickShop();
  void ClickUpgrade();
  void ClickTalents();
  void ClickMissions();
  void ClickSettings();
  void ClickOnlineBonus();
  // How many matches Play has started (the autopilot and the tests read it).
  int playCount() const { return plays_; }

 protected:
  void OnCreate() override;

 private:
  // A state switch to a screen the build has; logged and refused otherwise, so the menu
  // never leaves the player on an empty screen.
  void SwitchToScreen(GameUIState state, const char* what);
  EventSubscription<> levelChanged_, talentChanged_;
  int plays_ = 0;
  char playButton_ = 0, shopButton_ = 0, upgradeButton_ = 0, talentsButton_ = 0, missionsButton_ = 0,
       settingsButton_ = 0, bonusButton_ = 0;
};

}  // namespace rb
