// The start sequence: first logins, retention, the time-zone record, the second instance.
#include "meta/time/TimeFixture.h"

#include "core/Log.h"

using namespace rb;
using rb::timetest::TimeFixture;

TEST_F(TimeFixture, FirstEverStartRecordsTheDaysAndRetentionZero) {
  Boot(DateTime::Civil(2024, 1, 10, 8, 30, 15));  // a Wednesday
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1));
  EXPECT_TRUE(time->isFirstLoginNewDay);
  EXPECT_TRUE(time->isFirstLoginNewWeek);
  EXPECT_EQ(store().GetString("timeZone"), "+07:00");
  EXPECT_EQ(store().GetString("FirstLoginDay"), "10/01/2024 08:30:15");
  EXPECT_EQ(store().GetString("FirstLoginWeek"), "10/01/2024 00:00:00");  // midnight the first time
  EXPECT_EQ(store().GetString("FirstLoginGameDay"), "10/01/2024 08:30:15");
  EXPECT_EQ(store().GetInt("retention", -1), 0);
  EXPECT_EQ(retentionSent, std::vector<std::string>{"0"});
  EXPECT_EQ(checkerRequests, 1);
}

TEST_F(TimeFixture, LaterStartsCountDaysAndWeeks) {
  Boot(DateTime::Civil(2024, 1, 10, 8, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1));

  // The same day again: nothing new, no retention property.
  Boot(DateTime::Civil(2024, 1, 10, 22, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1));
  EXPECT_FALSE(time->isFirstLoginNewDay);
  EXPECT_FALSE(time->isFirstLoginNewWeek);
  EXPECT_EQ(retentionSent.size(), 1u);

  // 1.5 days after the first start: retention rounds up to 2.
  Boot(DateTime::Civil(2024, 1, 11, 20, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1));
  EXPECT_TRUE(time->isFirstLoginNewDay);
  EXPECT_FALSE(time->isFirstLoginNewWeek);
  EXPECT_EQ(store().GetInt("retention"), 2);
  EXPECT_EQ(retentionSent.back(), "2");
  EXPECT_EQ(store().GetString("FirstLoginDay"), "11/01/2024 20:00:00");
  EXPECT_EQ(store().GetString("FirstLoginGameDay"), "10/01/2024 08:00:00");

  // The Monday after: a new week, stored with its time of day this time.
  Boot(DateTime::Civil(2024, 1, 15, 9, 45, 0));
  ASSERT_TRUE(RunUntil([&] { return time->isDoneStart; }, 1));
  EXPECT_TRUE(time->isFirstLoginNewWeek);
  EXPECT_EQ(store().GetString("FirstLoginWeek"), "15/01/2024 09:45:00");
}

TEST_F(TimeFixture, NewDayAndNewWeekRules) {
  Boot(DateTime::Civil(2024, 5, 10, 12, 0, 0));  // a Friday
  struct DayCase { DateTime old; bool newDay; };
  const DayCase days[] = {
      {DateTime::Civil(2025, 3, 1), false},         // a year ahead in an earlier month
      {DateTime::Civil(2024, 5, 10, 0, 0, 1), false},
      {DateTime::Civil(2024, 5, 9, 23, 59, 59), true},
      {DateTime::Civil(2023, 12, 31), true},
      {DateTime::Civil(2024, 6, 1), false},
  };
  for (const auto& c : days) EXPECT_EQ(time->CheckNewDay(c.old), c.newDay) << time->GetStrTime(c.old);

  // From a Monday the threshold is the next Monday at the same time of day.
  const DateTime monday = DateTime::Civil(2024, 5, 6, 10, 0, 0);
  clock->SetLocal(DateTime::Civil(2024, 5, 13, 9, 59, 59));
  EXPECT_FALSE(time->CheckNewWeek(monday));
  clock->SetLocal(DateTime::Civil(2024, 5, 13, 10, 0, 0));
  // The clock is only read through the anchor: restart to take the moved device clock.
  Boot(DateTime::Civil(2024, 5, 13, 10, 0, 0));
  EXPECT_TRUE(time->CheckNewWeek(monday));
  EXPECT_FALSE(time->CheckNewWeek(DateTime::Civil(2024, 5, 13, 9, 0, 0)));  // a Monday itself steps a full week
}

TEST_F(TimeFixture, StoredTextsThatDoNotParseFallBackToNow) {
  Boot(DateTime::Civil(2024, 2, 29, 18, 5, 7));
  log::Capture cap;
  EXPECT_EQ(time->GetTime("31/02/2024 10:00:00"), DateTime::Civil(2024, 2, 29, 18, 5, 7));
  EXPECT_TRUE(cap.Contains("\"31/02/2024 10:00:00\""));
  EXPECT_EQ(time->TimeClaimRewardsAfkToNow(), TimeSpan::MinValue());
  EXPECT_TRUE(cap.Contains("TimeClaimRewardsAFK"));
  store().SetString("TimeClaimRewardsAFK", "29/02/2024 17:05:07");
  EXPECT_DOUBLE_EQ(time->TimeClaimRewardsAfkToNow().TotalSeconds(), 3600);
  EXPECT_TRUE(time->CheckFinishTime(DateTime::Civil(2024, 2, 29, 18, 0, 7), 300));
  EXPECT_FALSE(time->CheckFinishTime(DateTime::Civil(2024, 2, 29, 18, 0, 8), 300));
  // A changed storage format that cannot read itself back must not loop.
  time->format = "dd/MM/yyyy zzz";
  EXPECT_EQ(time->GetCurrentTime(false), DateTime::Civil(2024, 2, 29, 18, 5, 7));
}

TEST_F(TimeFixture, ASecondInstanceRemovesItself) {
  Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0));
  TimeService& second = world->CreateObject("Another").AddComponent<TimeService>();
  world->Step(1 / 60.f);
  EXPECT_EQ(TimeService::gInstance(), time);
  EXPECT_EQ(world->Find("Another")->GetComponent<TimeService>(), nullptr);
  (void)second;
}

TEST_F(TimeFixture, TimeZoneCompensationShiftsIntoTheFirstStartsZone) {
  struct Case { const char* stored; int deviceOffset; int expected; };
  const Case cases[] = {
      {"+07:00", 540, -120},
      {"+07:00", 420, 0},
      {"+09:00", 420, 120},
      {"-03:30", 0, -210},  // the minutes of a western zone count westward too
      {"+05:45", 330, 15},
  };
  for (const Case& c : cases) {
    Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0), c.deviceOffset);
    store().SetString("timeZone", c.stored);
    EXPECT_EQ(time->TimeZoneCompensation(), c.expected) << c.stored << " at " << c.deviceOffset;
  }
  store().DeleteKey("timeZone");
  EXPECT_EQ(time->TimeZoneCompensation(), 0);
  EXPECT_EQ(store().GetString("timeZone"), "+05:30");
}
