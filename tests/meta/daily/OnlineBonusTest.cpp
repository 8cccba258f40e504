// The online bonus: its level-scaled amount, the five-times video and the claim time.
#include <gtest/gtest.h>

#include <optional>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/store/PersistentStore.h"
#include "meta/daily/OnlineBonusUI.h"
#include "meta/missions/FakeShell.h"
#include "progression/UserData.h"

using namespace rb;
using rb::missiontest::FakeShell;

namespace {

class OnlineBonus : public ::testing::Test {
 protected:
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    clock.emplace(DateTime::Civil(2024, 6, 1, 5, 30, 0), 420);  // 12:30 local
  }
  void TearDown() override {
    clock.reset();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
  std::optional<device::FakeClock> clock;
  FakeShell shell;
};

TEST_F(OnlineBonus, PaysTheLevelAmountOrFiveTimesItWithAVideo) {
  UserData::SetCurrentPlayingLevel(7);
  OnlineBonusUI bonus(shell.Links());
  bonus.SShow();
  EXPECT_EQ(bonus.lblEarnAmount, "1700");
  clock->Advance(60);
  bonus.ClickClaim();
  EXPECT_EQ(UserData::Coin(), 1700);
  EXPECT_FALSE(bonus.isShowing);
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(2024, 6, 1, 12, 31, 0));

  bonus.SShow();
  bonus.ClickClaimX2();
  ASSERT_EQ(shell.rewardedAsked, std::vector<std::string>{"rewarded_online_bonus_"});
  EXPECT_EQ(UserData::Coin(), 1700);  // nothing until the video pays
  EXPECT_TRUE(bonus.isShowing);
  shell.PayOut();
  EXPECT_EQ(UserData::Coin(), 1700 + 8500);
  EXPECT_EQ(shell.events, std::vector<std::string>{"rewarded_online_bonus"});
  EXPECT_FALSE(bonus.isShowing);

  shell.refuseClicks = true;
  bonus.ClickClaim();
  EXPECT_EQ(UserData::Coin(), 10200);
}

TEST_F(OnlineBonus, TheClaimTimeIsStoredAsAnInstant) {
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(1970, 1, 1));
  OnlineBonusUI bonus;
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(2024, 6, 1, 12, 30, 0));  // when created
  bonus.SetCanReward();
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(2024, 6, 1, 12, 25, 0));
  // Read in another time zone, the same moment in that zone's local time.
  clock->SetOffsetMinutes(60);
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(2024, 6, 1, 6, 25, 0));

  log::Capture cap;
  PersistentStore::Current().SetString("LastTimeOnlineReward", "soon");
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(1970, 1, 1));
  EXPECT_TRUE(cap.Contains("\"soon\""));
  // A claim dated far ahead of the clock would keep the bonus away until then.
  OnlineBonusUI::SetLastTimeOnlineReward(DateTime::Civil(2100, 1, 1));
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(1970, 1, 1));
  OnlineBonusUI::SetLastTimeOnlineReward(DateTime::Civil(2024, 6, 2, 12, 0, 0));  // a day ahead: kept
  EXPECT_EQ(OnlineBonusUI::LastTimeOnlineReward(), DateTime::Civil(2024, 6, 2, 12, 0, 0));
}

}  // namespace
