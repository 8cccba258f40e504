/*
 * Keeps the list of scheduled reminders and hands over those that are due, either purely in memory
 * or mirrored to a JSON file. Schedule fixes each reminder's UTC instant, and TakeDue later
 * compares that instant with the clock and moves due entries out of the list. The desktop class
 * reuses this list handling, restores the list in its constructor and saves it whole after a
 * change.
 */
#include "meta/notifications/NotificationPlatform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"

namespace rb {

namespace {
// Save and Load must share this pattern: Load drops a reminder whose stamps do not parse. It has
// no zone part, so the "utc" flag is stored beside the times.
constexpr const char* kStamp = "yyyy-MM-dd'T'HH:mm:ss";
}

void MemoryNotificationPlatform::Initialize(const std::vector<NotificationChannel>& channels) {
  for (const auto& c : channels) {
    auto same = [&](const NotificationChannel& o) { return o.id == c.id; };
    // A channel id that is already known keeps its first name and description, so initializing
    // twice adds no duplicates.
    if (std::none_of(channels_.begin(), channels_.end(), same)) channels_.push_back(c);
  }
  initialized_ = true;
}

std::optional<GameNotification> MemoryNotificationPlatform::CreateNotification() {
  if (!canCreate) return std::nullopt;
  return GameNotification{};
}

int MemoryNotificationPlatform::Schedule(GameNotification n) {
  n.id = nextId_++;
  // Local time minus the offset gives UTC: 14:00 at +420 minutes becomes 07:00. The offset is read
  // once here, so a later zone change does not move the reminder.
  n.deliveryUtc = n.deliveryIsUtc ? n.deliveryTime : n.deliveryTime.AddMinutes(-device::UtcOffsetMinutes());
  scheduled_.push_back(std::move(n));
  return scheduled_.back().id;
}

std::vector<GameNotification> MemoryNotificationPlatform::TakeDue(DateTime utcNow) {
  std::vector<GameNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->deliveryUtc <= utcNow) {
      due.push_back(std::move(*it));
      // erase returns the element after the removed one, so the iterator must not be advanced as
      // well.
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  // The stable sort keeps reminders with the same instant in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.deliveryUtc < b.deliveryUtc; });
  return due;
}

void MemoryNotificationPlatform::Deliver(DateTime utcNow) {
  for (auto& n : TakeDue(utcNow)) delivered.push_back(std::move(n));
}

DesktopNotificationPlatform::DesktopNotificationPlatform(std::string path) : path_(std::move(path)) { Load(); }

int DesktopNotificationPlatform::Schedule(GameNotification n) {
  int id = MemoryNotificationPlatform::Schedule(std::move(n));
  Save();
  return id;
}

void DesktopNotificationPlatform::CancelAllScheduledNotifications() {
  bool had = !scheduled_.empty();
  MemoryNotificationPlatform::CancelAllScheduledNotifications();
  // Skips the rewrite when there was nothing to cancel, but still creates a file with an empty
  // schedule if none exists.
  if (had || !std::filesystem::exists(path_)) Save();
}

void DesktopNotificationPlatform::Deliver(DateTime utcNow) {
  std::vector<GameNotification> due = TakeDue(utcNow);
  // This is polled about once a second, so the file is left alone unless something was delivered.
  if (due.empty()) return;
  for (auto& n : due) {
    log::Info("Reminder: {} | {} [{}]", n.title, n.body, n.group);
    delivered.push_back(std::move(n));
  }
  Save();
}

void DesktopNotificationPlatform::Load() {
  std::ifstream in(path_);
  if (!in) return;  // nothing scheduled yet
  std::stringstream ss;
  ss << in.rdbuf();
  // With exceptions off, broken JSON comes back as a discarded value, which is not an object and
  // so ends in the warning below.
  nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
    log::Warn("notifications: {} is not a reminder schedule; starting with none", path_);
    return;
  }
  for (const auto& e : j["scheduled"]) {
    if (!e.is_object()) continue;
    GameNotification n;
    n.title = e.value("title", "");
    n.body = e.value("body", "");
    n.group = e.value("channel", "");
    n.smallIcon = e.value("smallIcon", "");
    n.largeIcon = e.value("largeIcon", "");
    n.autoCancel = e.value("autoCancel", false);
    n.reschedule = e.value("reschedule", false);
    if (e.contains("badge") && e["badge"].is_number_integer()) n.badgeNumber = e["badge"].get<int>();
    auto at = ParseDateTimeExact(e.value("deliveryUtc", ""), kStamp);
    auto local = ParseDateTimeExact(e.value("deliveryTime", ""), kStamp);
    // Both stamps are required, although only deliveryUtc decides when the reminder is due.
    if (!at || !local) {
      log::Warn("notifications: a reminder in {} has no readable delivery time; dropped", path_);
      continue;
    }
    n.deliveryUtc = *at;
    n.deliveryTime = *local;
    n.deliveryIsUtc = e.value("utc", false);
    // Ids are not saved; reloaded reminders are numbered afresh, so an id from an earlier run
    // means nothing here.
    n.id = nextId_++;
    scheduled_.push_back(std::move(n));
  }
}

void DesktopNotificationPlatform::Save() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& n : scheduled_) {
    nlohmann::ordered_json e;
    e["title"] = n.title;
    e["body"] = n.body;
    e["channel"] = n.group;
    e["deliveryTime"] = FormatDateTime(n.deliveryTime, kStamp);
    e["utc"] = n.deliveryIsUtc;
    e["deliveryUtc"] = FormatDateTime(n.deliveryUtc, kStamp);
    e["smallIcon"] = n.smallIcon;
    e["largeIcon"] = n.largeIcon;
    e["autoCancel"] = n.autoCancel;
    e["reschedule"] = n.reschedule;
    if (n.badgeNumber) e["badge"] = *n.badgeNumber;
    list.push_back(std::move(e));
  }
  nlohmann::ordered_json doc;
  doc["scheduled"] = std::move(list);
  std::error_code ec;
  std::filesystem::path p(path_);
  // A failure here is not reported by itself; opening the temporary file then fails and gives the
  // warning.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  const std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    // Invalid UTF-8 in a text is written as replacement characters; the default handler would
    // throw.
    out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
      log::Warn("notifications: could not write {}", tmp);
      return;
    }
  }
  // The inner block has closed the stream by now, so its buffered text is in the file before the
  // rename.
  std::filesystem::rename(tmp, path_, ec);  // whole files only: a reader never sees half a schedule
  if (ec) log::Warn("notifications: could not replace {}: {}", path_, ec.message());
}

}  // namespace rb
