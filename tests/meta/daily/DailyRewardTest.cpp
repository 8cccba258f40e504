// The daily check of the menu, the seven-day cycle and the daily-reward screen's claims.
#include <gtest/gtest.h>

#include <optional>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/device/DeviceClock.h"
#include "engine/store/PersistentStore.h"
#include "meta/daily/DailyRewardUI.h"
#include "meta/daily/MenuController.h"
#include "meta/missions/FakeShell.h"
#include "progression/UserData.h"

using namespace rb;
using rb::missiontest::FakeShell;

namespace {

// Drives the daily reward from the menu's check through the reward screen to the coins paid,
// against an in-memory store, a settable clock and a recording shell. CheckDaily compares the
// local date with the stored one, borders the row on offer and advances the stored login count;
// the claim clicks then pay that gift. The menu keeps a plain pointer to the screen and both hold
// links that call back into the shell, so these objects must live through the whole test. The
// store is replaced before and after, so no record leaks between tests.
class DailyReward : public ::testing::Test {
 protected:
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    clock.emplace(DateTime::Civil(2024, 1, 31, 3, 0, 0), 420);  // 10:00 on 31 January at UTC+07:00
    ui.emplace(shell.Links());
    menu.links = shell.Links();
    menu.dailyRewardUI = &*ui;
  }
  void TearDown() override {
    ui.reset();
    clock.reset();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
  void Day(int year, int month, int day, int hour = 10) { clock->SetLocal(DateTime::Civil(year, month, day, hour, 0, 0)); }
  int Bordered() const {
    int found = -1, count = 0;
    for (size_t i = 0; i < ui->dailyRewardItemUis.size(); ++i) {
      if (ui->dailyRewardItemUis[i].border) found = static_cast<int>(i), ++count;
    }
    return count == 1 ? found : -count;
  }
  PersistentStore& store() { return PersistentStore::Current(); }

  std::optional<device::FakeClock> clock;
  FakeShell shell;
  std::optional<DailyRewardUI> ui;
  MenuController menu;
};

TEST_F(DailyReward, TheFirstMenuVisitOffersDayOneAndAdvancesTheCycle) {
  log::Capture cap;
  EXPECT_EQ(menu.CheckDaily(), MetaScreen::DailyReward);
  EXPECT_TRUE(cap.Contains("Load new daily reward"));
  EXPECT_EQ(shell.states, std::vector<MetaScreen>{MetaScreen::DailyReward});
  EXPECT_EQ(Bordered(), 0);
  EXPECT_EQ(ui->dailyRewardItemUis[0].lblDay, "Day 1");
  EXPECT_EQ(ui->todayEarn, ui->dailyRewardItemUis[0].coinEarnAmount);
  // The count moves on when the gift is offered, not when it is claimed: nothing has been claimed
  // yet, and it already points at the second day.
  EXPECT_EQ(store().GetInt("DailyReward_LoginCount"), 1);
  EXPECT_EQ(store().GetString("DailyRewardDay"), "31:1:2024");

  // Later the same day, and with the device clock set back a day: straight to the menu.
  Day(2024, 1, 31, 23);
  EXPECT_EQ(menu.CheckDaily(), MetaScreen::Menu);
  // 30 January lies before the stored 31 January, so it is not a new day. The stored date must
  // stay as it is, or turning the clock back and forth would offer another gift.
  Day(2024, 1, 30);
  EXPECT_EQ(menu.CheckDaily(), MetaScreen::Menu);
  EXPECT_EQ(store().GetInt("DailyReward_LoginCount"), 1);
  EXPECT_EQ(store().GetString("DailyRewardDay"), "31:1:2024");
}

TEST_F(DailyReward, TheCycleRunsSevenVisitedDaysThenWrapsAndMissedDaysDoNotReset) {
  std::vector<int> offered;
  // Seven consecutive days, 1 to 7 February, border rows 0 to 6 in turn without a claim in
  // between.
  for (int d = 0; d < 7; ++d) {
    Day(2024, 2, 1 + d);
    ASSERT_EQ(menu.CheckDaily(), MetaScreen::DailyReward);
    offered.push_back(Bordered());
  }
  EXPECT_EQ(offered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // The seventh offer wraps the count from 6 to 0. The fallback of -1 tells a stored 0 from a
  // missing record.
  EXPECT_EQ(store().GetInt("DailyReward_LoginCount", -1), 0);
  Day(2024, 2, 8);
  menu.CheckDaily();
  EXPECT_EQ(Bordered(), 0);
  Day(2024, 2, 20);  // twelve days away
  menu.CheckDaily();
  // 8 February took row 0, so the next visit gets row 1 however many days lie between.
  EXPECT_EQ(Bordered(), 1);
}

TEST_F(DailyReward, TheGiftPaysOncePlainOrDoubledByAVideo) {
  menu.CheckDaily();
  const int64_t gift = ui->todayEarn;
  // With a gift of 0 the coin checks below would hold even if nothing were paid.
  ASSERT_GT(gift, 0);

  // A video that never pays leaves the screen and the plain claim.
  ui->ClickClaimX2();
  ASSERT_EQ(shell.rewardedAsked, std::vector<std::string>{"rewarded_daily_reward_x2_"});
  EXPECT_EQ(UserData::Coin(), 0);
  ui->ClickClaim();
  EXPECT_EQ(UserData::Coin(), gift);
  EXPECT_EQ(shell.states.back(), MetaScreen::Menu);
  // The video paying out after the plain claim adds nothing.
  shell.PayOut();
  // The first claim spent the gift, so neither the late payout nor another click may add to the
  // balance.
  ui->ClickClaim();
  EXPECT_EQ(UserData::Coin(), gift);
  EXPECT_TRUE(shell.events.empty());

  // The next day, doubled.
  Day(2024, 2, 1);
  menu.CheckDaily();
  const int64_t second = ui->todayEarn;
  ui->ClickClaimX2();
  shell.PayOut();
  // The balance is the first day's plain gift plus twice the second day's, so the doubling covers
  // only the gift of the day it was asked on.
  EXPECT_EQ(UserData::Coin(), gift + 2 * second);
  EXPECT_EQ(shell.events, std::vector<std::string>{"rewarded_daily_reward_x2"});

  // A refused click does nothing.
  Day(2024, 2, 2);
  menu.CheckDaily();
  shell.refuseClicks = true;
  ui->ClickClaim();
  ui->ClickClaimX2();
  EXPECT_EQ(UserData::Coin(), gift + 2 * second);
  // The two requests are those of the first and second day; the refused click must not ask for a
  // third video.
  EXPECT_EQ(shell.rewardedAsked.size(), 2u);
}

TEST_F(DailyReward, DamagedRecordsAreRepairedOnTheNextOffer) {
  log::Capture cap;
  store().SetString("DailyRewardDay", "yesterday");
  // The count serves as a row index from 0 to 6, so 9 has no row. The offer starts again at row 0
  // and stores 1.
  store().SetInt("DailyReward_LoginCount", 9);
  EXPECT_EQ(menu.CheckDaily(), MetaScreen::DailyReward);
  EXPECT_EQ(Bordered(), 0);
  EXPECT_EQ(store().GetInt("DailyReward_LoginCount"), 1);
  EXPECT_EQ(store().GetString("DailyRewardDay"), "31:1:2024");
  EXPECT_TRUE(cap.Contains("\"yesterday\""));
  EXPECT_TRUE(cap.Contains("holds 9"));
}

TEST_F(DailyReward, ShippedGiftsRiseTowardsTheLastDay) {
  log::Capture cap;
  const auto rows = DailyRewardItemUI::LoadRows();
  EXPECT_EQ(cap.Text(), "");
  ASSERT_EQ(rows.size(), 7u);
  for (size_t d = 1; d < rows.size(); ++d) EXPECT_GT(rows[d].coinEarnAmount, rows[d - 1].coinEarnAmount) << "day " << d;
  // The last day must pay at least double the sixth, a stronger demand than the rise checked in
  // the loop.
  EXPECT_GE(rows[6].coinEarnAmount, 2 * rows[5].coinEarnAmount);
  ui->dailyRewardItemUis[6].Set();
  EXPECT_EQ(ui->dailyRewardItemUis[6].lblDay, "Day 7");
  EXPECT_EQ(ui->dailyRewardItemUis[6].lblEarnAmount, "+" + std::to_string(rows[6].coinEarnAmount));
  EXPECT_EQ(ui->dailyRewardItemUis[6].sprCoin, rows[6].spriteName);
}

TEST_F(DailyReward, BadGiftsKeepTheBuiltInGiftOfTheirDay) {
  log::Capture cap;
  // Rows are placed by their day, not by their position in the list: day 1 comes fifth here and
  // still fills row 1. The first gift of day 0 stays at 10 coins and the second is dropped. Day 9
  // is outside the cycle, and the negative gift leaves day 2 to the built-in row.
  const auto rows = DailyRewardItemUI::RowsFromJson(nlohmann::json::parse(R"({"gifts": [
    {"day": 0, "coinEarnAmount": 10, "spriteName": "a"}, {"day": 0, "coinEarnAmount": 20},
    {"day": 9, "coinEarnAmount": 30}, {"day": 2, "coinEarnAmount": -4},
    {"day": 1, "coinEarnAmount": 50}, {"day": 3, "coinEarnAmount": 60}, {"day": 4, "coinEarnAmount": 70},
    {"day": 5, "coinEarnAmount": 80}, {"day": 6, "coinEarnAmount": 90}]})"), "gifts");
  const auto builtIn = DailyRewardItemUI::BuiltInRows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].coinEarnAmount, 10);
  EXPECT_EQ(rows[1].coinEarnAmount, 50);
  EXPECT_EQ(rows[2].coinEarnAmount, builtIn[2].coinEarnAmount);
  EXPECT_EQ(rows[2].day, 2);
  // Day 2 is reported twice, once for the negative pay and once for being left without a gift.
  for (const char* line : {"day 0 has a second gift", "day 9", "pays -4 coins", "day 2 has no gift"}) {
    EXPECT_TRUE(cap.Contains(line)) << line;
  }
  // A list where an object is expected still gives a full cycle of seven rows.
  EXPECT_EQ(DailyRewardItemUI::RowsFromJson(nlohmann::json::array(), "gifts").size(), 7u);
}

}  // namespace
