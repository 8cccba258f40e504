// The device's local-notification service, as the reminder manager uses it: channels,
// notifications built field by field, scheduling and cancelling. The desktop adapter keeps
// the schedule in a JSON file and logs each reminder as it falls due; the in-memory one
// serves tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/DateTime.h"

namespace rb {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
};

struct GameNotification {
  int id = 0;
  std::string title;
  std::string body;
  std::string group;  // the channel id
  DateTime deliveryTime;
  bool deliveryIsUtc = false;  // else device local time
  std::string smallIcon;
  std::string largeIcon;
  bool autoCancel = false;
  std::optional<int> badgeNumber;
  bool reschedule = false;
  DateTime deliveryUtc;  // the instant, fixed when scheduled
};

class NotificationPlatform {
 public:
  virtual ~NotificationPlatform() = default;
  virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
  virtual bool IsInitialized() const = 0;
  // A blank notification to fill in; nothing when the service cannot make one.
  virtual std::optional<GameNotification> CreateNotification() = 0;
  // Returns the scheduled notification's id.
  virtual int Schedule(GameNotification n) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  virtual std::vector<GameNotification> Scheduled() const = 0;
  virtual const std::vector<NotificationChannel>& Channels() const = 0;
  // Delivers what has fallen due by `utcNow` (the desktop logs it). Game thread.
  virtual void Deliver(DateTime utcNow) { (void)utcNow; }
};

// Keeps everything in memory; Deliver moves due ones to `delivered`.
class MemoryNotificationPlatform : public NotificationPlatform {
 public:
  void Initialize(const std::vector<NotificationChannel>& channels) override;
  bool IsInitialized() const override { return initialized_; }
  std::optional<GameNotification> CreateNotification() override;
  int Schedule(GameNotification n) override;
  void CancelAllScheduledNotifications() override { scheduled_.clear(); }
  std::vector<GameNotification> Scheduled() const override { return scheduled_; }
  const std::vector<NotificationChannel>& Channels() const override { return channels_; }
  void Deliver(DateTime utcNow) override;

  std::vector<GameNotification> delivered;
  bool canCreate = true;

 protected:
  // Moves the due ones out, in delivery order.
  std::vector<GameNotification> TakeDue(DateTime utcNow);
  std::vector<GameNotification> scheduled_;
  std::vector<NotificationChannel> channels_;
  bool initialized_ = false;
  int nextId_ = 1;
};

// The desktop: the schedule lives in a JSON file (rewritten on every change, so another
// program or the next start can see it) and a reminder that falls due is logged as
// "Reminder: <title> | <body> [<channel>]".
class DesktopNotificationPlatform : public MemoryNotificationPlatform {
 public:
  explicit DesktopNotificationPlatform(std::string path);
  int Schedule(GameNotification n) override;
  void CancelAllScheduledNotifications() override;
  void Deliver(DateTime utcNow) override;
  const std::string& Path() const { return path_; }

 private:
  void Load();
  void Save() const;
  std::string path_;
};

}  // namespace rb
