/*
 * Keeps each row's view in step with its mission and handles the collect tap. SetMission
 * subscribes the row to the mission's OnChange, so later progress or payment refills the view
 * through UpdateMission without the pop-up's help. Daily rows also ask their owner to lay out the
 * grid again and report a collection to it.
 */
#include "meta/missions/MissionItemUI.h"

#include <exception>

#include "core/Log.h"
#include "meta/missions/DailyMissionUI.h"
#include "meta/missions/MissionManager.h"

namespace rb {

namespace {

// Leaves spriteName alone; SetMission sets it once, as it depends only on the type.
void Fill(MissionRowView& v, const Mission& m) {
  v.visible = !m.IsTook();
  v.description = m.Description();
  v.reward = std::to_string(m.GetReward());
  v.progress = std::to_string(m.Progress()) + "/" + std::to_string(m.GetAmount());
  v.showCollect = m.CanReward();
  v.showGrey = !v.showCollect;
}

}  // namespace

void DailyMissionItemUI::SetMission(std::shared_ptr<DailyMission> mission) {
  // The old subscription goes first, while mission_ still keeps the event it is attached to alive.
  subscription_.Reset();
  mission_ = std::move(mission);
  if (!mission_) return;
  subscription_ = EventSubscription<>(mission_->OnChange, [this] { UpdateMission(); });
  view_.spriteName = std::string(mission_->SpriteName());
  // The row has just subscribed, so this call fills its own view too.
  mission_->OnChange.Invoke();
}

void DailyMissionItemUI::UpdateMission() {
  if (!mission_) return;
  Fill(view_, *mission_);
  if (owner_) owner_->links.RelayoutGrid(MissionGrid::Daily);
}

void DailyMissionItemUI::ClickCollect() {
  // A second tap, or a second row of the same type, finds the shared flag already set and
  // must not count another completed daily mission.
  if (!mission_ || !mission_->CanReward() || mission_->IsTook()) return;
  // Counting is kept apart from paying: a std::exception thrown on the way is logged and the
  // player still gets the reward below.
  try {
    MissionManager::AddMissionProgress(MissionType::CompleteDaily, 1);
  } catch (const std::exception& e) {
    log::Warn("Counting a completed daily mission failed: {}", e.what());
  }
  mission_->TakeReward();
  if (owner_) owner_->OnDailyCollected();
}

void AchievementItemUI::SetMission(std::shared_ptr<Achievement> achievement) {
  subscription_.Reset();
  mission_ = std::move(achievement);
  if (!mission_) return;
  subscription_ = EventSubscription<>(mission_->OnChange, [this] { UpdateMission(); });
  view_.spriteName = std::string(mission_->SpriteName());
  UpdateMission();
}

void AchievementItemUI::UpdateMission() {
  if (mission_) Fill(view_, *mission_);
}

void AchievementItemUI::ClickCollect() {
  // The target is checked again on each tap, so a second tap pays only if the mission is still, or
  // again, at its target.
  if (mission_ && mission_->CanReward()) mission_->TakeReward();
}

}  // namespace rb
