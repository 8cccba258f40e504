// Reminder notifications while the game is in the background: going away schedules a
// ladder of reminders (1, 2, 4 ... 30 days later), coming back removes them all.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DateTime.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"
#include "meta/notifications/NotificationPlatform.h"

namespace rb {

class NotificationManager : public Singleton<NotificationManager> {
 public:
  static constexpr const char* ChannelId = "game_channel0";
  static constexpr const char* ReminderChannelId = "reminder_channel1";
  static constexpr const char* NewsChannelId = "news_channel2";


  // The platform gateway; an in-memory one is used (with a warning) when none is set.
  std::shared_ptr<NotificationPlatform> manager;
  std::vector<int> dayPush = {1, 2, 4, 6, 8, 10, 12, 15, 18, 22, 26, 30};
  // By reminder kind: day 1, day 2, day 4, day 6, any other day.
  std::vector<std::string> notificationTitles = {"New day <3", "Are you bored? :((((", "Stressed?", "Please HELP!",
                                                 "We miss you!"};
  std::vector<std::string> notificationMessages = {
      "Hey! Don't miss your login reward today!", "Why not relax and play game! 🎮", "Ready to unleash the fun? 🦋",
      "Rescue the rabbit NOW! 🐰", "We have been apart for a long time. Come back to now! 👻"};
  DateTime timeNow;
  bool testNoti = false;
  std::string retentionIconName = "icon_0", eventIconName = "icon_0";
  std::string retentionLargeIconName = "icon_1", eventLargeIconName = "icon_1";

  // Reads dayPush and the texts from content/services/notifications.json when it exists.
  void LoadTexts();

  void SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime, bool deliveryIsUtc,
                        std::optional<int> badgeNumber = std::nullopt, bool reschedule = false,
                        const std::string& channelId = "", const std::string& smallIcon = "",
                        const std::string& largeIcon = "");
  void RetentionReminderDay(int day);
  void ScheduleCurrentNotifications();
  void RetentionReminderSecond(int seconds);
  void RetentionReminderMinutes(int minutes);
  void RetentionReminderHour(int hours);
  void PushNotificalion(const std::string& titles, const std::string& bodys, int seconds);
  // The day `days` after today at the current hour and minute, seconds 0, local time.
  DateTime GetNextTimeDays(int days) const;
  static int GetTotalNumberOfDays(int year, int month);

  // From the platform: the game went to the background (true) or came back (false).
  void OnApplicationPause(bool pause);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void TestReminders();
  NotificationPlatform& Manager();
  double nextDelivery_ = 0;
};

}  // namespace rb
