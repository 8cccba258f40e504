// The meta game's screens in the state machine: the daily reward (a full screen, state
// DailyReward), the online bonus and the missions pop-up (state DailyMission), and the
// menu scene's start, which offers the day's gift once a calendar day. Their rules live in
// src/meta (DailyRewardUI, OnlineBonusUI, DailyMissionUI, MenuController); these wrap them
// and fill their links with the shell's click guard, states, adverts and analytics.
#pragma once

#include <memory>

#include "meta/daily/DailyRewardUI.h"
#include "meta/daily/MenuController.h"
#include "meta/daily/OnlineBonusUI.h"
#include "meta/missions/DailyMissionUI.h"
#include "ui/GameUI.h"

namespace rb {

// The links every meta screen shares: App::CanClick, the state machine, the gateway's
// rewarded videos and interstitials, analytics, the menu's badges and its fight.
ScreenLinks ShellLinks();

class DailyRewardScreen : public GameUI {
 public:
  // The state machine's daily-reward screen, or null.
  static DailyRewardScreen* gInstance();
  std::unique_ptr<DailyRewardUI> logic;  // made with the screen

  void SShow() override;
  void HHide() override;
  void ClickClaim() { logic->ClickClaim(); }
  void ClickClaimX2() { logic->ClickClaimX2(); }

 protected:
  void OnCreate() override;
};

class OnlineBonusPopup : public PopupUI<OnlineBonusPopup> {
 public:
  std::unique_ptr<OnlineBonusUI> logic;  // made with the pop-up (which marks now as the last claim)

  void SShow() override;
  void HHide() override;
  void ClickClaim();
  void ClickClaimX2() { logic->ClickClaimX2(); }  // the pop-up closes when the video pays

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

class MissionsPopup : public PopupUI<MissionsPopup> {
 public:
  MissionsPopup() { popupState = GameUIState::DailyMission; }
  std::unique_ptr<DailyMissionUI> logic;  // made when the scene's missions are loaded
  // The grid shown: today's missions or the achievements.
  MissionGrid tab = MissionGrid::Daily;

  void SShow() override;
  void HHide() override;
  // "close_dailymission", then the pop-up hides.
  void ClickMask() override;
  void ClickWatchADsResetDailyMission() { logic->ClickWatchADsResetDailyMission(); }
  // Bumped whenever rows are made anew (the drawing rebuilds its rows then).
  int rowsVersion() const { return rowsVersion_; }

 protected:
  void OnStart() override;

 private:
  void MakeLogic();
  int rowsVersion_ = 0;
};

// The menu scene's controller: when the scene starts as the menu, today's gift or the menu.
class MenuSceneController : public Singleton<MenuSceneController> {
 public:
  MenuController controller;
  // The scene opens on the menu (not on a match or one screen for a picture).
  bool checkDailyOnStart = false;

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace rb
