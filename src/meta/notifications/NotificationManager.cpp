/*
 * Schedules reminders to return to the game through a replaceable notification service and has it
 * deliver them as they fall due. OnStart registers the channels and clears old reminders, and each
 * pause or resume clears them again before a pause lays out the dayPush ladder. The reminder
 * methods differ in text, channel and time base, but all go through SendNotification, which fills
 * in a notification and hands it to the service. OnFrame then asks the service about once a second
 * to deliver what is due.
 */
#include "meta/notifications/NotificationManager.h"

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/device/DeviceClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

NotificationPlatform& NotificationManager::Manager() {
  // The fallback is stored in `manager`, so the warning appears once and later calls reach the
  // same schedule.
  if (!manager) {
    log::Warn("NotificationManager: no notification service was given; reminders stay in memory");
    manager = std::make_shared<MemoryNotificationPlatform>();
  }
  return *manager;
}

// Titles, messages and days are checked separately, so one bad list leaves the other two usable. A
// file that does not load, or is not a JSON object, keeps the current values without a warning.
void NotificationManager::LoadTexts() {
  auto j = resources::LoadJson("services/notifications");
  if (!j || !j->is_object()) return;
  auto texts = [](const nlohmann::json& a, std::vector<std::string>& out) {
    // Exactly five, because RetentionReminderDay indexes both lists with a kind from 0 to 4 and
    // does not check the range.
    if (!a.is_array() || a.size() != 5) return false;
    std::vector<std::string> v;
    for (const auto& e : a) {
      if (!e.is_string()) return false;
      v.push_back(e.get<std::string>());
    }
    // Replaced only after each entry has passed, so a list with one non-text entry leaves the old
    // texts whole.
    out = std::move(v);
    return true;
  };
  if (j->contains("titles") && !texts((*j)["titles"], notificationTitles)) {
    log::Warn("notifications.json: \"titles\" must be 5 texts; the built-in ones stay");
  }
  if (j->contains("messages") && !texts((*j)["messages"], notificationMessages)) {
    log::Warn("notifications.json: \"messages\" must be 5 texts; the built-in ones stay");
  }
  if (j->contains("dayPush")) {
    const auto& a = (*j)["dayPush"];
    std::vector<int> days;
    bool ok = a.is_array();
    // A single bad entry rejects the whole ladder: [1, 0, 3] stops at 0 and the old days stay. An
    // empty array passes and means no ladder reminders at all.
    for (const auto& e : ok ? a : nlohmann::json::array()) {
      if (!e.is_number_integer() || e.get<int>() < 1) {
        ok = false;
        break;
      }
      days.push_back(e.get<int>());
    }
    if (ok) dayPush = std::move(days);
    else log::Warn("notifications.json: \"dayPush\" must be whole days from 1; the built-in ladder stays");
  }
}

void NotificationManager::OnStart() {
  timeNow = device::LocalNow();
  Manager().Initialize({{ChannelId, "Game Alerts", "Game notifications"},
                        {NewsChannelId, "News", "News and Events"},
                        {ReminderChannelId, "Reminders", "Reminder notifications"}});
  // DesktopNotificationPlatform loads the previous run's schedule from its file; with the player
  // back, those reminders must go.
  Manager().CancelAllScheduledNotifications();
  if (testNoti) TestReminders();
}

void NotificationManager::OnFrame() {
  // Runs in the background too (the frame loop keeps going with the clocks held), so due
  // reminders are delivered while the player is away.
  const double now = device::RealTimeSinceStartup();
  if (now < nextDelivery_) return;
  // Counted from now, not from the previous due time, so a long stall is followed by one delivery
  // call and not a burst. With nextDelivery_ starting at 0, delivery need not wait a second after
  // launch.
  nextDelivery_ = now + 1.0;
  Manager().Deliver(device::UtcNow());
}

void NotificationManager::OnApplicationPause(bool pause) {
  // Cancelling in both directions means two pauses in a row cannot stack two ladders. A pause
  // before OnStart has initialized the service schedules nothing.
  Manager().CancelAllScheduledNotifications();
  if (pause && Manager().IsInitialized()) {
    if (testNoti) TestReminders();
    ScheduleCurrentNotifications();
  }
}

void NotificationManager::SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                                           bool deliveryIsUtc, std::optional<int> badgeNumber, bool reschedule,
                                           const std::string& channelId, const std::string& smallIcon,
                                           const std::string& largeIcon) {
  std::optional<GameNotification> n = Manager().CreateNotification();
  // When the service cannot make a notification, the reminder is dropped and the caller is not
  // told.
  if (!n) return;
  n->title = title;
  n->body = body;
  n->group = channelId.empty() ? ChannelId : channelId;
  n->deliveryTime = deliveryTime;
  // Tells Schedule whether deliveryTime still needs the device's UTC offset taken off; a wrong
  // flag would move the reminder by that offset.
  n->deliveryIsUtc = deliveryIsUtc;
  n->smallIcon = smallIcon;
  n->largeIcon = largeIcon;
  n->autoCancel = true;
  n->badgeNumber = badgeNumber;
  n->reschedule = reschedule;
  Manager().Schedule(std::move(*n));
}

void NotificationManager::RetentionReminderDay(int day) {
  // Days 1, 2, 4 and 6 have their own texts; day 8 and the other later steps share kind 4.
  int kind = 4;
  switch (day) {
    case 1: kind = 0; break;
    case 2: kind = 1; break;
    case 4: kind = 2; break;
    case 6: kind = 3; break;
    default: break;
  }
  SendNotification(notificationTitles[kind], notificationMessages[kind], GetNextTimeDays(day), false, std::nullopt, false,
                   ChannelId, eventIconName, eventLargeIconName);
}

void NotificationManager::ScheduleCurrentNotifications() {
  for (int d : dayPush) RetentionReminderDay(d);
}

void NotificationManager::RetentionReminderSecond(int seconds) {
  // A plain delay counts from UtcNow and passes true, so the device's time zone plays no part in
  // it.
  SendNotification("Please HELP! 👻", "You've been away for " + std::to_string(seconds) + " seconds 🦋",
                   device::UtcNow().AddSeconds(seconds), true, std::nullopt, false, ReminderChannelId, retentionIconName,
                   retentionLargeIconName);
}

void NotificationManager::RetentionReminderMinutes(int minutes) {
  SendNotification("Please HELP! 👻", "You've been away for " + std::to_string(minutes) + " minutes 🦋",
                   device::UtcNow().AddMinutes(minutes), true, std::nullopt, false, ReminderChannelId, retentionIconName,
                   retentionLargeIconName);
}

void NotificationManager::RetentionReminderHour(int hours) {
  SendNotification("Time to train your brain! 🧠", "Play a game!", device::UtcNow().AddHours(hours), true, std::nullopt,
                   false, ChannelId, retentionIconName, retentionLargeIconName);
}

void NotificationManager::PushNotificalion(const std::string& titles, const std::string& bodys, int seconds) {
  SendNotification(titles, bodys, device::LocalNow().AddSeconds(seconds), false, std::nullopt, false, NewsChannelId,
                   retentionIconName, retentionLargeIconName);
}

DateTime NotificationManager::GetNextTimeDays(int days) const {
  // Builds the time from midnight, which drops the seconds: at 14:37:52 with days = 1 the result
  // is tomorrow at 14:37:00.
  const DateTime now = device::LocalNow();
  return now.Date().AddDays(days).AddHours(now.Hour()).AddMinutes(now.Minute());
}

int NotificationManager::GetTotalNumberOfDays(int year, int month) { return DateTime::DaysInMonth(year, month); }

void NotificationManager::TestReminders() {
  RetentionReminderSecond(30);
  RetentionReminderSecond(70);
  RetentionReminderSecond(100);
  const int minute = device::LocalNow().Minute();
  RetentionReminderMinutes(minute + 2);
  RetentionReminderMinutes(minute + 3);
}

}  // namespace rb
