// The game logic of the missions pop-up: today's mission rows with the daily group, or,
// once all four are collected, the reset group whose rewarded video draws four new ones;
// and the achievement rows.
#pragma once

#include <memory>
#include <vector>

#include "meta/missions/MissionItemUI.h"
#include "meta/missions/ScreenLinks.h"

namespace rb {

class DailyMissionUI {
 public:
  // When created: the daily rows.
  explicit DailyMissionUI(ScreenLinks links = {});
  DailyMissionUI(const DailyMissionUI&) = delete;
  DailyMissionUI& operator=(const DailyMissionUI&) = delete;

  ScreenLinks links;

  bool isShowing = false;
  bool dailyGroupVisible = true;
  bool resetGroupVisible = false;

  // One row per today's mission (old rows are destroyed), then the groups.
  void InstantiateDailyMission();
  // One row per achievement.
  void InstantiateAchievement();
  // With rows: every mission taken shows the reset group instead of the daily group.
  void CheckCompleteAllDailyMission();

  void SShow();
  void HHide();
  // Placement "rewarded_reset_mission_": a paid-out video draws four new missions.
  void ClickWatchADsResetDailyMission();
  // A tap outside the panel: an interstitial ("close_dailymission"), then the pop-up hides.
  void ClickMask();

  // A daily row was collected.
  void OnDailyCollected();

  const std::vector<std::unique_ptr<DailyMissionItemUI>>& dailyRows() const { return dailyRows_; }
  const std::vector<std::unique_ptr<AchievementItemUI>>& achievementRows() const { return achievementRows_; }

 private:
  std::vector<std::unique_ptr<DailyMissionItemUI>> dailyRows_;
  std::vector<std::unique_ptr<AchievementItemUI>> achievementRows_;
  // Advert callbacks may arrive after the pop-up is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  char resetButton_ = 0, maskButton_ = 0;  // identities for the click guard
};

}  // namespace rb
