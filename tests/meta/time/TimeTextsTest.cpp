// Duration texts, countdowns, pauses and the lunar calendar.
#include "meta/time/TimeFixture.h"

#include "core/Log.h"
#include "meta/time/LunarCalendar.h"
#include "meta/time/TimeTexts.h"

using namespace rb;
using rb::timetest::TimeFixture;

// Checks time texts, countdown callbacks, pause accounting and lunar dates against values worked
// out by hand. The fixture tests call Boot first, which fixes the date the time object starts
// from, and then move on with Run, during which the countdowns tick. Labels are shared objects, so
// a test keeps its own pointer and reads back what a countdown has written. The pause tests also
// move the clock directly between two OnApplicationPause calls, so time passes without a tick.
TEST(TimeTexts, ClockStyleSeconds) {
  struct Case { double seconds; const char* text; };
  // Halves round to the even second: 0.5 gives 0, 1.5 gives 2 and 59.5 gives 60, which carries
  // into the minutes as 01:00. The hour part appears only when it is not zero, and without a
  // leading zero.
  const Case cases[] = {{3725, "1:02:05"}, {65, "01:05"},  {0, "00:00"},          {59.5, "01:00"},
                        {0.5, "00:00"},   {1.5, "00:02"}, {36000, "10:00:00"}, {3599.4, "59:59"}};
  for (const Case& c : cases) EXPECT_EQ(hhh_mm_ss(c.seconds), c.text) << c.seconds;
}

TEST_F(TimeFixture, DisplayTimePicksItsFormat) {
  Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0));
  const TimeSpan day = TimeSpan::FromSeconds(90000), min5 = TimeSpan::FromSeconds(305), h2 = TimeSpan::FromSeconds(7325);
  // A negative span is shown as zero, not with a minus sign.
  EXPECT_EQ(time->DisplayTime(TimeSpan::FromSeconds(-5)), "00:00:00");
  // Fractions are cut off here, while hhh_mm_ss above rounds them.
  EXPECT_EQ(time->DisplayTime(TimeSpan::FromSeconds(0.9)), "00:00:00");
  EXPECT_EQ(time->DisplayTime(h2), "02:02:05");
  EXPECT_EQ(time->DisplayTime(min5, time->formatTimeSpanMS), "05:05");
  // 90000 seconds is 86400 + 3600, so with the third argument set the text changes to days and
  // hours.
  EXPECT_EQ(time->DisplayTime(day, {}, true), "1d 01h");
  // The fourth argument drops an hour part that is zero: 305 seconds loses it, and 7325 seconds on
  // the next line keeps its two hours.
  EXPECT_EQ(time->DisplayTime(min5, time->formatTimeSpanHMS, true, true), "05:05");
  EXPECT_EQ(time->DisplayTime(h2, time->formatTimeSpanHMS, true, true), "02:02:05");
  EXPECT_EQ(time->DisplayTime(min5, time->formatTimeSpanHMS, true, false), "00:05:05");
  EXPECT_EQ(time->DisplayTime(min5, time->formatTimeSpanMS, true), "05:05");
  EXPECT_EQ(time->DisplayTime(min5, time->formatTimeSpanHM, true), "00:05:05");  // only MS survives the switch
}

TEST_F(TimeFixture, TimeAgoTexts) {
  Boot(DateTime::Civil(2024, 1, 2, 12, 0, 0));
  const DateTime now = DateTime::Civil(2024, 1, 2, 12, 0, 0);
  // Below a minute there is one unit; above that, the two largest units are given. 50 hours
  // becomes 2 d 2 h, and a second unit of zero is still written, as in the UTC case.
  EXPECT_EQ(time->AsTimeAgo(now.AddSeconds(-42)), "42 sec ago");
  EXPECT_EQ(time->AsTimeAgo(now.AddSeconds(-(5 * 60 + 3))), "5 min 3 sec ago");
  EXPECT_EQ(time->AsTimeAgo(now.AddSeconds(-(3 * 3600 + 7 * 60))), "3 h 7 min ago");
  EXPECT_EQ(time->AsTimeAgo(now.AddHours(-50)), "2 d 2 h ago");
  // UTC: "now" is taken in UTC (05:00 at +07:00) before subtracting.
  EXPECT_EQ(time->AsTimeAgo(DateTime::Civil(2024, 1, 2, 4, 59, 0), true), "1 min 0 sec ago");
}

TEST_F(TimeFixture, ACountdownShowsZeroOnceMoreThenFinishes) {
  Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0));
  auto label = std::make_shared<TextTimeLabel>(), clone = std::make_shared<TextTimeLabel>();
  std::vector<std::string> texts;
  std::vector<int> ints;
  std::vector<RoutineHandle> stops;
  bool done = false;
  // The target lies three seconds after the boot time, so the first tick reports 3.
  time->CountDownTime(DateTime::Civil(2024, 1, 1, 12, 0, 3),
                      {.labelTime = {label, clone},
                       .firstStr = "Ends in ",
                       .strColor = "[FFCC00]",
                       .onDone = [&] { done = true; },
                       .onIntEvent = [&](int s) {
                         ints.push_back(s);
                         texts.push_back(label->text);
                       },
                       .onStop = [&](RoutineHandle h) { stops.push_back(h); }});
  // onStop has run twice before any frame: first with an empty handle, then with the handle of the
  // countdown just started. A caller that stores the latest handle therefore ends up with one it
  // can use.
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_FALSE(stops[0]);
  EXPECT_TRUE(stops[1]);
  EXPECT_TRUE(label->shown);
  Run(5.1);
  EXPECT_TRUE(done);
  // Zero gets a full tick of its own, and the finish comes with the tick after it, reported as -1.
  // That makes five ticks for a three second countdown.
  EXPECT_EQ(ints, (std::vector<int>{3, 2, 1, 0, -1}));
  // The colour tag goes between the prefix and the time. The last tick is at -1, but the text
  // stays at zero.
  EXPECT_EQ(label->text, "Ends in [FFCC00]00:00:00");
  EXPECT_EQ(clone->text, label->text);
  // One write for each of the five ticks.
  EXPECT_EQ(label->writes, 5);
}

TEST_F(TimeFixture, APauseIsSubtractedFromRunningCountdowns) {
  Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0));
  time->OnApplicationPause(false);  // the notification every start sends; ignored
  EXPECT_TRUE(time->isFirst);
  auto label = std::make_shared<TextTimeLabel>();
  std::vector<int> ints;
  time->CountDownTime(DateTime::Civil(2024, 1, 1, 12, 10, 0),
                      {.labelTime = {label}, .onIntEvent = [&](int s) { ints.push_back(s); }});
  Run(0.5);
  time->OnApplicationPause(true);
  clock->Advance(120);  // two minutes in the background; no frames run
  time->OnApplicationPause(false);
  // The flag is still set straight after the return and is cleared during the frames that follow,
  // so the correction is not finished inside the resume call.
  EXPECT_TRUE(time->isPauseApp);
  Run(3);
  EXPECT_FALSE(time->isPauseApp);
  EXPECT_NEAR(time->timePauseApp, 121.5, 0.05);
  // Guards the two index reads below.
  ASSERT_GE(ints.size(), 2u);
  EXPECT_EQ(ints[0], 600);
  // 600 - 1 - 121.5 is 477.5, and the tolerance of one second allows for the cut to whole seconds.
  EXPECT_NEAR(ints[1], 600 - 1 - 121.5, 1.0);  // one tick plus the whole pause
}

TEST_F(TimeFixture, MovingTheDeviceClockDuringAPauseIsNoticedButChangesNothing) {
  Boot(DateTime::Civil(2024, 1, 1, 12, 0, 0));
  // The start-up notification is sent first, so that the later resume counts as a real return from
  // a pause.
  time->OnApplicationPause(false);
  time->OnApplicationPause(true);
  clock->Advance(30);
  // 420 minutes turns UTC into the +07:00 local time, so the clock ends up exactly five hours
  // ahead of the true time.
  clock->SetLocal(clock->utc().AddMinutes(420).AddHours(5));  // the player winds the clock forward
  // Opened before the resume, because the message may be logged in that call or in the frames
  // after it.
  log::Capture cap;
  time->OnApplicationPause(false);
  Run(2);
  EXPECT_TRUE(cap.Contains("device clock moved"));
  // 30 seconds of pause plus 2 seconds of frames; the five hours do not show.
  EXPECT_EQ(time->GetCurrentTime(false), DateTime::Civil(2024, 1, 1, 12, 0, 32));
}

TEST_F(TimeFixture, TheNextDayCountdownRollsOverTheMonthEnd) {
  Boot(DateTime::Civil(2024, 1, 31, 23, 59, 58));
  auto label = std::make_shared<TextTimeLabel>();
  int newDays = 0;
  log::Capture cap;
  time->CountDownTimeToNextDay({.labelTime = label, .onNext = [&] { ++newDays; }});
  // The text is written by the start call itself, before any frame has run.
  EXPECT_EQ(label->text, "00:00:02");
  Run(3.1);
  // Midnight is passed after two seconds, and the callback fires once even though the countdown
  // carries on towards the next day.
  EXPECT_EQ(newDays, 1);
  EXPECT_TRUE(cap.Contains("New Day!!"));
  EXPECT_EQ(label->text, "23:59:59");  // counting to 2 February now
  label->shown = false;                // its screen closed
  // Gives a tick that is already due the chance to see the hidden label, so the write count is
  // taken only after the countdown has gone quiet.
  Run(2);
  const int writes = label->writes;
  Run(2);
  EXPECT_EQ(label->writes, writes);
}

TEST_F(TimeFixture, TheNextWeekCountdownTargetsMondayMidnight) {
  Boot(DateTime::Civil(2024, 1, 14, 23, 0, 0));  // a Sunday
  auto label = std::make_shared<TextTimeLabel>(), clone = std::make_shared<TextTimeLabel>();
  time->CountDownTimeToNextWeek({.labelTime = label, .firstStr = "Reset ", .labelTimeClone = clone});
  EXPECT_EQ(label->text, "Reset 01:00:00");
  EXPECT_EQ(clone->text, label->text);
  // Booting again moves the date within the same test. From 00:30 on Monday to the following
  // Monday at 00:00 is 6 days, 23 hours and 30 minutes.
  Boot(DateTime::Civil(2024, 1, 15, 0, 30, 0));  // Monday: the next Monday, a week on
  label = std::make_shared<TextTimeLabel>();
  time->CountDownTimeToNextWeek({.labelTime = label});
  EXPECT_EQ(label->text, "6d,23:30:00");
}

TEST_F(TimeFixture, HostNamesOfTheEndpoints) {
  Boot(DateTime::Civil(2024, 1, 1));
  time->urls = {"https://www.debian.org", "https://www.kernel.org/", "http://127.0.0.1:8080/time"};
  // Scheme, trailing slash, port and path are all removed. Index 3 is past the three entries and
  // answers with the first one.
  EXPECT_EQ(time->GetHostNameOrAddress(0), "www.debian.org");
  EXPECT_EQ(time->GetHostNameOrAddress(1), "www.kernel.org");
  EXPECT_EQ(time->GetHostNameOrAddress(2), "127.0.0.1");
  EXPECT_EQ(time->GetHostNameOrAddress(3), "www.debian.org");
  // Commas and spaces both separate, runs of them count as one, and a trailing comma adds no empty
  // entry.
  EXPECT_EQ(SplitTimeUrls("http://a, http://b  http://c,"), (std::vector<std::string>{"http://a", "http://b", "http://c"}));
}

TEST(LunarCalendar, KnownNewYearsAndLeapMonths) {
  // The expected array holds lunar day, month, year and a flag that is 1 in a leap month. The flag
  // is needed because a leap month repeats the number of the month before it.
  struct Case { int d, m, y; std::array<int, 4> lunar; };
  const Case cases[] = {
      {22, 1, 2023, {1, 1, 2023, 0}},   // new year 2023
      {10, 2, 2024, {1, 1, 2024, 0}},   // new year 2024
      {9, 2, 2024, {30, 12, 2023, 0}},  // its eve
      {29, 1, 2025, {1, 1, 2025, 0}},
      {22, 3, 2023, {1, 2, 2023, 1}},   // the leap second month of 2023
      {21, 2, 2023, {2, 2, 2023, 0}},   // the ordinary second month before it
      {23, 5, 2020, {1, 4, 2020, 1}},   // the leap fourth month of 2020
      {17, 9, 2024, {15, 8, 2024, 0}},  // mid-autumn 2024
      {1, 1, 2024, {20, 11, 2023, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lunar::Solar2Lunar(c.d, c.m, c.y), c.lunar) << c.d << "/" << c.m << "/" << c.y;
  }
  EXPECT_EQ(lunar::SolarFromJD(lunar::SolarToJD(31, 12, 2024)), (std::array<int, 3>{31, 12, 2024}));
  // 4 October 1582 is the last day before the Gregorian reform, so this round trip covers the
  // Julian side of the switch.
  EXPECT_EQ(lunar::SolarFromJD(lunar::SolarToJD(4, 10, 1582)), (std::array<int, 3>{4, 10, 1582}));
  // A remainder of zero comes back as the divisor, which keeps results in 1 to 12 instead of 0 to
  // 11.
  EXPECT_EQ(lunar::MOD(24, 12), 12);
  EXPECT_EQ(lunar::MOD(-1, 12), 11);
  // Rounds down, also below zero; a plain cast to int would give 0.
  EXPECT_EQ(lunar::INT(-0.5), -1);
}
