// The game logic of the daily-reward screen: today's gift out of the seven-day row, taken
// as it is or doubled by a rewarded video.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "meta/daily/DailyRewardItemUI.h"
#include "meta/missions/ScreenLinks.h"

namespace rb {

class DailyRewardUI {
 public:
  // Loads and sets up the seven gift rows.
  explicit DailyRewardUI(ScreenLinks links = {});
  explicit DailyRewardUI(std::vector<DailyRewardItemUI> rows, ScreenLinks links = {});
  DailyRewardUI(const DailyRewardUI&) = delete;
  DailyRewardUI& operator=(const DailyRewardUI&) = delete;

  ScreenLinks links;
  std::vector<DailyRewardItemUI> dailyRewardItemUis;  // the seven gifts, in cycle order
  int64_t todayEarn = 0;
  Event<> onHide;
  bool isShowing = false;

  // Today's gift is row `rewardDay`; only its border shows.
  void SetDailyReward(int rewardDay);
  // Pays `value` coins and goes to the menu. The offer pays once: a late video payout
  // after a plain claim, or a second claim, adds nothing.
  void Claim(int64_t value);
  void ClickClaim();
  // Placement "rewarded_daily_reward_x2_"; a paid-out video claims twice the gift. Without
  // a payout the screen stays and the plain claim is still there.
  void ClickClaimX2();
  void SShow();
  void HHide();

  bool claimed() const { return claimed_; }

 private:
  bool claimed_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  char claimButton_ = 0, claimX2Button_ = 0;
};

}  // namespace rb
