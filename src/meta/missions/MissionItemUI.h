// The game logic of one mission row of the missions pop-up: what it shows and what its
// collect button does. A row follows its mission's OnChange until it is destroyed, and
// holds the mission, so a row outliving a redraw still reads a live object.
#pragma once

#include <memory>
#include <string>

#include "core/Event.h"
#include "meta/missions/Achievement.h"
#include "meta/missions/DailyMission.h"

namespace rb {

class DailyMissionUI;

// The texts and switches of a row, as the screen draws them.
struct MissionRowView {
  bool visible = true;       // hidden once the reward is taken
  std::string spriteName;    // drawn at its natural pixel size
  std::string description;
  std::string reward;        // GetReward() in decimal
  std::string progress;      // "Progress/GetAmount()"
  bool showCollect = false;  // the target is reached
  bool showGrey = true;      // the grey button otherwise
};

class DailyMissionItemUI {
 public:
  // `owner`: the pop-up whose grids and groups the row's collect updates (may be null).
  explicit DailyMissionItemUI(DailyMissionUI* owner = nullptr) : owner_(owner) {}
  DailyMissionItemUI(const DailyMissionItemUI&) = delete;
  DailyMissionItemUI& operator=(const DailyMissionItemUI&) = delete;

  // Follows the mission, then raises its OnChange, which refreshes every row showing it.
  void SetMission(std::shared_ptr<DailyMission> mission);
  void UpdateMission();
  // Pays a reached, not yet taken mission: counts one completed daily mission, takes the
  // reward, then lets the pop-up swap its groups and the menu refresh its marks.
  void ClickCollect();

  const MissionRowView& view() const { return view_; }
  const std::shared_ptr<DailyMission>& mission() const { return mission_; }

 private:
  DailyMissionUI* owner_;
  std::shared_ptr<DailyMission> mission_;
  EventSubscription<> subscription_;  // declared after the mission: leaves before it goes
  MissionRowView view_;
};

class AchievementItemUI {
 public:
  AchievementItemUI() = default;
  AchievementItemUI(const AchievementItemUI&) = delete;
  AchievementItemUI& operator=(const AchievementItemUI&) = delete;

  // Follows the achievement and refreshes this row only.
  void SetMission(std::shared_ptr<Achievement> achievement);
  void UpdateMission();
  // Claims the current step when its target is reached.
  void ClickCollect();

  const MissionRowView& view() const { return view_; }
  const std::shared_ptr<Achievement>& mission() const { return mission_; }

 private:
  std::shared_ptr<Achievement> mission_;
  EventSubscription<> subscription_;
  MissionRowView view_;
};

}  // namespace rb
