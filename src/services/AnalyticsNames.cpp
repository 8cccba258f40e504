/*
 * Refuses names the analytics platform would not accept and shortens texts that are too long for
 * it. The name check runs its rules in a fixed order and stops at the first one broken, so a
 * refused name logs a single reason. The text cut works on its own and shares nothing with the
 * name check.
 */
#include "services/AnalyticsNames.h"

#include <algorithm>

#include "core/Log.h"

namespace rb {

const std::vector<std::string>& ReservedAnalyticsNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The comparison with it is exact: case counts.
  static const std::vector<std::string> names = {
      "ad_activeview", "ad_click", "ad_exposure", "ad_query", "ad_reward", "adunit_exposure", "app_clear_data",
      "app_exception", "app_install", "app_remove", "app_store_refund", "app_store_subscription_cancel",
      "app_store_subscription_convert", "app_store_subscription_renew", "app_update", "app_upgrade",
      "dynamic_link_app_open", "dynamic_link_app_update", "dynamic_link_first_open", "error", "firebase_campaign",
      "firebase_in_app_message_action", "firebase_in_app_message_dismiss", "firebase_in_app_message_impression",
      "first_open", "first_visit", "notification_dismiss", "notification_foreground", "notification_open",
      "notification_receive", "notification_send", "os_update", "session_start", "session_start_with_rollout",
      "user_engagement"};
  return names;
}

namespace {
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool IsValidEventAndParamName(std::string_view name) {
  const auto& reserved = ReservedAnalyticsNames();
  if (name.empty() || std::find(reserved.begin(), reserved.end(), name) != reserved.end()) {
    log::Error("'{}' may not be used: it is empty or a name the platform reserves", name);
    return false;
  }
  if (name.size() > 40) {
    log::Error("'{}' is longer than 40 characters", name);
    return false;
  }
  // Reading name[0] relies on the empty name having been refused above.
  if (!IsAsciiLetter(name[0])) {
    log::Error("'{}' does not start with a letter", name);
    return false;
  }
  for (char c : name) {
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_') {
      log::Error("'{}' holds a character other than a letter, a digit or '_'", name);
      return false;
    }
  }
  // substr stops at the end of a short name, so "ga" is compared as "ga", differs from "ga_" and
  // passes.
  for (std::string_view prefix : {"firebase_", "google_", "ga_"}) {
    if (name.substr(0, prefix.size()) == prefix) {
      log::Error("'{}' starts with 'firebase_', 'google_' or 'ga_', which the platform reserves", name);
      return false;
    }
  }
  return true;
}

std::string TruncateString(const std::string& value, size_t maxLength) {
  // Walk UTF-8 sequences, counting UTF-16 units: characters beyond the basic plane take two.
  size_t units = 0, pos = 0, cut = std::string::npos;
  while (pos < value.size()) {
    const unsigned char c = static_cast<unsigned char>(value[pos]);
    // The lead byte gives the sequence length; a byte that fits no lead pattern counts as one unit
    // of its own, so the walk always moves on.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (pos + len > value.size()) len = 1;
    const size_t w = len == 4 ? 2 : 1;
    // Only the first overflow sets the cut, at the start of the character that does not fit. With
    // maxLength 3, "ab" and an emoji count 1, 2, then 4 units, so the cut is at byte 2 and "ab"
    // remains. The walk goes on to the end because the log line gives the full count.
    if (cut == std::string::npos && units + w > maxLength) cut = pos;
    units += w;
    pos += len;
  }
  if (units <= maxLength) return value;
  log::Warn("Parameter string values can be up to 100 characters long. Current {} > 100", units);
  return value.substr(0, cut);
}

}  // namespace rb
