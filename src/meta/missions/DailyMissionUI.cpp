/*
 * Builds the rows of the missions pop-up from MissionManager's lists and switches between the
 * daily group and the reset group. A collected row reports back through OnDailyCollected, which
 * refreshes every daily row before the groups are judged again. Screen changes, adverts and layout
 * go out through links, and advert callbacks check alive_ before they touch the pop-up.
 */
#include "meta/missions/DailyMissionUI.h"

#include "core/Log.h"
#include "meta/missions/MissionManager.h"

namespace rb {

DailyMissionUI::DailyMissionUI(ScreenLinks l) : links(std::move(l)) { InstantiateDailyMission(); }

void DailyMissionUI::InstantiateDailyMission() {
  dailyRows_.clear();
  for (const auto& m : MissionManager::todayMissions) {
    // Rows live on the heap because their OnChange subscription captures the row's address, which
    // must not move when the vector grows.
    auto row = std::make_unique<DailyMissionItemUI>(this);
    row->SetMission(m);
    dailyRows_.push_back(std::move(row));
  }
  links.RelayoutGrid(MissionGrid::Daily);
  CheckCompleteAllDailyMission();
}

void DailyMissionUI::InstantiateAchievement() {
  achievementRows_.clear();
  for (const auto& a : MissionManager::achievements) {
    auto row = std::make_unique<AchievementItemUI>();
    row->SetMission(a);
    achievementRows_.push_back(std::move(row));
  }
  links.RelayoutGrid(MissionGrid::Achievement);
}

void DailyMissionUI::CheckCompleteAllDailyMission() {
  // Without this return an empty list would count as all taken and show the reset group.
  if (dailyRows_.empty()) return;
  bool allTaken = true;
  for (const auto& r : dailyRows_) allTaken = allTaken && r->mission() && r->mission()->IsTook();
  dailyGroupVisible = !allTaken;
  resetGroupVisible = allTaken;
}

void DailyMissionUI::SShow() {
  isShowing = true;
  links.SwitchState(MetaScreen::DailyMission);
  links.SetBlur(true);
}

void DailyMissionUI::HHide() {
  isShowing = false;
  links.BackToLastState();
  links.SetBlur(false);
}

void DailyMissionUI::ClickWatchADsResetDailyMission() {
  if (!links.CanClick(&resetButton_, 0.1f)) return;
  std::weak_ptr<int> alive = alive_;
  // The callback carries its own copy of links, since the event is still logged when the pop-up,
  // and its links member with it, no longer exists.
  links.ShowRewarded("rewarded_reset_mission_", [this, alive, l = links] {
    // The video was watched: the draw is the player's due even if the pop-up has gone.
    MissionManager::RandomDailyMission();
    if (!alive.expired()) InstantiateDailyMission();
    l.LogEvent("rewarded_reset_mission");
  });
}

void DailyMissionUI::ClickMask() {
  if (!links.CanClick(&maskButton_, 0.1f)) return;
  log::Error("Click Mask");
  std::weak_ptr<int> alive = alive_;
  links.ShowInterstitial("close_dailymission", [this, alive] {
    // Unlike the mission draw, hiding concerns only this pop-up, so nothing is left to do once it
    // is gone.
    if (!alive.expired()) HHide();
  });
}

void DailyMissionUI::OnDailyCollected() {
  // Rows of the same type share the taken flag: all of them must redraw, not just the one
  // whose mission raised OnChange.
  for (const auto& r : dailyRows_) r->UpdateMission();
  CheckCompleteAllDailyMission();
  links.RelayoutGrid(MissionGrid::Daily);
  links.RefreshMenuNoty();
}

}  // namespace rb
