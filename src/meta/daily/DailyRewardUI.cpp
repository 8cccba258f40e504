/*
 * Holds a single offer and pays it at most once. SetDailyReward picks the row, stores its coins in
 * todayEarn and opens the offer again; until then a claim by button is worth 0 coins. Both buttons
 * end in Claim, where claimed_ stops a second payment.
 */
#include "meta/daily/DailyRewardUI.h"

#include "core/Log.h"
#include "progression/UserData.h"

namespace rb {

DailyRewardUI::DailyRewardUI(ScreenLinks l) : DailyRewardUI(DailyRewardItemUI::LoadRows(), std::move(l)) {}

DailyRewardUI::DailyRewardUI(std::vector<DailyRewardItemUI> rows, ScreenLinks l)
    : links(std::move(l)), dailyRewardItemUis(std::move(rows)) {
  for (DailyRewardItemUI& r : dailyRewardItemUis) r.Set();
}

void DailyRewardUI::SetDailyReward(int rewardDay) {
  const int n = static_cast<int>(dailyRewardItemUis.size());
  if (rewardDay < 0 || rewardDay >= n) {
    log::Error("Daily reward: there is no gift for day {} among {}; offering the first", rewardDay, n);
    rewardDay = 0;
  }
  for (int i = 0; i < n; ++i) dailyRewardItemUis[i].border = i == rewardDay;
  // With an empty list the fallback to day 0 has no row either, hence the second test.
  todayEarn = n > 0 ? dailyRewardItemUis[rewardDay].coinEarnAmount : 0;
  claimed_ = false;
}

void DailyRewardUI::Claim(int64_t value) {
  if (claimed_) return;
  claimed_ = true;
  UserData::AddCoin(value);
  links.SwitchState(MetaScreen::Menu);
}

void DailyRewardUI::ClickClaim() {
  if (links.CanClick(&claimButton_, 0.1f)) Claim(todayEarn);
}

void DailyRewardUI::ClickClaimX2() {
  if (!links.CanClick(&claimX2Button_, 0.1f)) return;
  // The video may finish after this screen is destroyed; the expired weak_ptr tells the callback
  // not to touch it.
  std::weak_ptr<int> alive = alive_;
  links.ShowRewarded("rewarded_daily_reward_x2_", [this, alive, l = links] {
    if (alive.expired()) return;
    // Read before Claim, which sets claimed_ itself; the event is logged only if this payout added
    // the coins.
    const bool paid = !claimed_;
    Claim(todayEarn * 2);
    if (paid) l.LogEvent("rewarded_daily_reward_x2");
  });
}

void DailyRewardUI::SShow() { isShowing = true; }

void DailyRewardUI::HHide() {
  if (!isShowing) return;
  isShowing = false;
  onHide.Invoke();
}

}  // namespace rb
