/*
 * Checks which reminders are scheduled, with which texts and times, against a fake device clock. A
 * test creates the manager in a world and runs one frame, after which the platform is ready;
 * pausing the application then fills the schedule and resuming empties it. Most tests read the
 * schedule from a platform held in memory, while the last one uses the desktop platform and its
 * file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/notifications/NotificationManager.h"

using namespace rb;
namespace fs = std::filesystem;

namespace {

// The clock is declared before the world, so it is built first and destroyed last, and the
// components never outlive the time source they were started with.
struct Reminders : ::testing::Test {
  // 31 January 2023, 20:15:37 at UTC+07:00 (not a leap year).
  device::FakeClock clock{DateTime::Civil(2023, 1, 31, 13, 15, 37), 420};
  World world;
  // Shared between the test and the manager, so the test can inspect what was scheduled.
  std::shared_ptr<MemoryNotificationPlatform> platform = std::make_shared<MemoryNotificationPlatform>();
  NotificationManager* manager = nullptr;

  // The platform and the test flag are set before the first frame, because that frame already uses
  // both: it registers the channels and, in test mode, sends the short reminders.
  void Create(bool testNoti = false) {
    BuildScope scope(world);
    manager = &world.CreateObject("Notification Manager").AddComponent<NotificationManager>();
    manager->manager = platform;
    manager->testNoti = testNoti;
  }
  std::string Stamp(const DateTime& t) { return FormatDateTime(t, "dd/MM/yyyy HH:mm:ss"); }
};

}  // namespace

TEST_F(Reminders, GoingAwaySchedulesTheLadderAndComingBackClearsIt) {
  Create();
  world.Step(1 / 60.f);
  ASSERT_TRUE(platform->IsInitialized());
  ASSERT_EQ(platform->Channels().size(), 3u);
  EXPECT_EQ(platform->Channels()[0].id, "game_channel0");
  EXPECT_EQ(platform->Channels()[0].name, "Game Alerts");
  EXPECT_EQ(platform->Channels()[2].description, "Reminder notifications");

  manager->OnApplicationPause(true);
  // Delivery keeps the local hour and minute but drops the seconds, so 20:15:37 becomes 20:15:00.
  // The last reminder is 30 days away: 28 days lead to 28 February and two more to 2 March.
  const auto s = platform->Scheduled();
  ASSERT_EQ(s.size(), 12u);
  EXPECT_EQ(Stamp(s.front().deliveryTime), "01/02/2023 20:15:00");
  EXPECT_EQ(Stamp(s.back().deliveryTime), "02/03/2023 20:15:00");
  EXPECT_EQ(s.front().title, "New day <3");
  EXPECT_EQ(s.front().group, "game_channel0");
  EXPECT_EQ(s.front().smallIcon, "icon_0");
  EXPECT_EQ(s.front().largeIcon, "icon_1");
  EXPECT_TRUE(s.front().autoCancel);
  EXPECT_EQ(s[1].title, "Are you bored? :((((");
  EXPECT_EQ(s[2].body, "Ready to unleash the fun? 🦋");
  EXPECT_EQ(s[3].body, "Rescue the rabbit NOW! 🐰");
  // The fifth reminder already belongs to day 8, so the ladder skips days and an index is not a
  // day number.
  EXPECT_EQ(s[4].title, "We miss you!");  // day 8

  manager->OnApplicationPause(false);
  EXPECT_TRUE(platform->Scheduled().empty());
}

TEST_F(Reminders, DayTextsByDayValue) {
  Create();
  world.Step(1 / 60.f);
  const std::pair<int, const char*> cases[] = {{1, "New day <3"}, {2, "Are you bored? :(((("}, {3, "We miss you!"},
                                               {4, "Stressed?"},  {6, "Please HELP!"},         {30, "We miss you!"}};
  for (auto [day, title] : cases) {
    // Emptied for each case, so that entry 0 is the reminder just added.
    platform->CancelAllScheduledNotifications();
    manager->RetentionReminderDay(day);
    ASSERT_EQ(platform->Scheduled().size(), 1u);
    EXPECT_EQ(platform->Scheduled()[0].title, title) << day;
  }
  // The loop leaves its last case scheduled, so this body belongs to day 30.
  EXPECT_EQ(platform->Scheduled()[0].body, "We have been apart for a long time. Come back to now! 👻");
  EXPECT_EQ(NotificationManager::GetTotalNumberOfDays(2024, 2), 29);
  EXPECT_EQ(NotificationManager::GetTotalNumberOfDays(2023, 2), 28);
}

TEST_F(Reminders, TestModeAddsShortRemindersOnTheirChannels) {
  Create(true);
  world.Step(1 / 60.f);
  auto s = platform->Scheduled();  // the first run already sends the short ones
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].body, "You've been away for 30 seconds 🦋");
  EXPECT_EQ(s[0].group, "reminder_channel1");
  EXPECT_EQ(s[0].title, "Please HELP! 👻");
  // 30 seconds after 13:15:37 UTC. Short reminders keep their seconds, unlike the daily ladder.
  EXPECT_EQ(s[0].deliveryUtc, DateTime::Civil(2023, 1, 31, 13, 16, 7));
  EXPECT_EQ(s[3].body, "You've been away for 17 minutes 🦋");  // the minute of the hour (15) + 2
  // 18 minutes after the start, one more than the reminder before it.
  EXPECT_EQ(s[4].deliveryUtc, DateTime::Civil(2023, 1, 31, 13, 33, 37));
  manager->OnApplicationPause(true);
  // Twelve daily reminders and five short ones: pausing does not leave the short ones from the
  // first run in the schedule twice, which would give 22.
  EXPECT_EQ(platform->Scheduled().size(), 17u);

  platform->CancelAllScheduledNotifications();
  manager->RetentionReminderHour(2);
  // The delay is in seconds: 90 of them turn 13:15:37 UTC into 13:17:07, which is 20:17:07 local
  // time.
  manager->PushNotificalion("Sale!", "Half price", 90);
  s = platform->Scheduled();
  EXPECT_EQ(s[0].title, "Time to train your brain! 🧠");
  EXPECT_EQ(s[0].deliveryUtc, DateTime::Civil(2023, 1, 31, 15, 15, 37));
  EXPECT_EQ(s[1].group, "news_channel2");
  EXPECT_EQ(s[1].deliveryTime, DateTime::Civil(2023, 1, 31, 20, 17, 7));  // local time
  EXPECT_EQ(s[1].deliveryUtc, DateTime::Civil(2023, 1, 31, 13, 17, 7));
}

TEST_F(Reminders, TheDesktopKeepsTheScheduleOnDiskAndLogsDueReminders) {
  // The process id keeps test runs at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("rb-noti-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "notifications.json").string();
  auto desktop = std::make_shared<DesktopNotificationPlatform>(path);
  platform.reset();
  {
    // The inner block ends the build scope before the world is stepped.
    BuildScope scope(world);
    manager = &world.CreateObject("Notification Manager").AddComponent<NotificationManager>();
    manager->manager = desktop;
  }
  world.Step(1 / 60.f);
  manager->OnApplicationPause(true);
  nlohmann::json saved = nlohmann::json::parse(std::ifstream(path));
  ASSERT_EQ(saved["scheduled"].size(), 12u);
  EXPECT_EQ(saved["scheduled"][0]["title"], "New day <3");
  // The file holds both times: local time for the reader, and UTC seven hours earlier.
  EXPECT_EQ(saved["scheduled"][0]["deliveryTime"], "2023-02-01T20:15:00");
  EXPECT_EQ(saved["scheduled"][0]["deliveryUtc"], "2023-02-01T13:15:00");

  // The next start reads the schedule back.
  DesktopNotificationPlatform reread(path);
  EXPECT_EQ(reread.Scheduled().size(), 12u);

  // A day in the background: the frame loop keeps running with its clocks held.
  log::Capture cap;
  // The clock now stands at 20:15:37 on 1 February, 37 seconds past the first reminder, while the
  // second is still ahead.
  clock.Advance(86400);
  // Zero-length frames add no world time, so the reminder falls due by the device clock alone.
  // Three frames log it once, because a delivered reminder leaves the schedule and the file, 12
  // becoming 11.
  for (int i = 0; i < 3; ++i) world.Step(0);
  EXPECT_TRUE(cap.Contains("Reminder: New day <3 | Hey! Don't miss your login reward today! [game_channel0]"));
  EXPECT_EQ(cap.Count("Reminder: "), 1);
  EXPECT_EQ(nlohmann::json::parse(std::ifstream(path))["scheduled"].size(), 11u);

  // A damaged file is reported and replaced by an empty schedule, never a crash.
  std::ofstream(path) << "{not json";
  DesktopNotificationPlatform damaged(path);
  EXPECT_TRUE(damaged.Scheduled().empty());
  EXPECT_TRUE(cap.Contains("is not a reminder schedule"));
  fs::remove_all(dir);
}
