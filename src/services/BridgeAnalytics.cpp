// The gateway's analytics operations: plain events, advertising events, user properties,
// level start / win / loss with their once-per-level events, and currency events.
#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/device/DeviceInfo.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"

namespace rb {

// Waiting events are held by the AnalyticsManager itself, so without one there is nowhere to keep
// the event and it is dropped with a warning.
void BridgeController::LogEvent(const std::string& eventName) {
  if (auto* a = Analytics()) a->LogGameEvent(eventName);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void BridgeController::LogEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  if (auto* a = Analytics()) a->LogGameEvent(eventName, parameters);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void BridgeController::LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
  if (auto* a = Analytics()) a->LogGameEvent(eventName, paramName, paramValue);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void BridgeController::LogAdsEvent(AdsEvent eventType, const std::string& placement, const std::string& errorMsg) {
  LogAdsEvent(eventType, {}, placement, errorMsg);
}

void BridgeController::LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters) {
  LogAdsEvent(eventType, parameters, "", "");
}

// The other LogAdsEvent overloads end here, filling in empty parameters or empty texts. Without
// analytics the event is dropped with no log line, unlike LogEvent.
void BridgeController::LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement,
                                   const std::string& errorMsg) {
  if (auto* a = Analytics()) a->LogAdsEvent(eventType, parameters, placement, errorMsg);
}

void BridgeController::SetUserProperty(const std::string& name, const std::string& value) {
  if (auto* a = Analytics()) a->SetUserProperty(name, value);
}

void BridgeController::SetPropertyRetendDay(const std::string& value) { SetUserProperty("retent_type", value); }
void BridgeController::SetPropertyDayPlayed(const std::string& value) { SetUserProperty("days_playing", value); }
void BridgeController::SetPropertyPayPlayed(const std::string& value) { SetUserProperty("paying_type", value); }
void BridgeController::SetPropertyLevel(const std::string& value) { SetUserProperty("level_reach", value); }
// Takes no value from the caller; the version is read from the device layer at the time of the
// call.
void BridgeController::SetPropertyAppVersion() { SetUserProperty("app_version", device::AppVersion()); }
void BridgeController::SetPropertyCoinSpend(const std::string& value) { SetUserProperty("total_spent", value); }
void BridgeController::SetPropertyCoinEarn(const std::string& value) { SetUserProperty("total_earn", value); }

namespace {
// Level 50 is still logged and 51 is not; there is no lower bound. Callers test this before
// anything else, so a level over the limit sends no event and leaves no first-time mark.
bool OverLimit(int level) {
  if (level <= 50) return false;
  log::Warn("Hiện tại chỉ log 50 level đầu tiên!");
  return true;
}
// True the first time `key` is seen (and marks it).
bool FirstTimeFor(const std::string& key) {
  // The mark is set before the caller sends its event, so that event is not tried again if it gets
  // lost. Key spellings are part of the stored data: after a change, levels already played would
  // count as new.
  PersistentStore& store = PersistentStore::Current();
  if (store.GetInt(key, 0) != 0) return false;
  store.SetInt(key, 1);
  return true;
}
}  // namespace

// Each start sends start_level, then one event named after the level. For level 7 the first start
// marks "playlevel_7" and sends level_start_0007; later starts find the mark and send
// level_retry_0007.
void BridgeController::LogLevelStartWithParameter(int level) {
  if (OverLimit(level)) return;
  LogEvent("start_level", {{"level", static_cast<int64_t>(level)}});
  if (FirstTimeFor("playlevel_" + std::to_string(level))) LogEvent(FormatText("level_start_{0:0000}", {level}));
  else LogEvent(FormatText("level_retry_{0:0000}", {level}));
}

// Wins have their own mark, separate from the one for starts. Winning level 7 again sends
// win_level but no second level_complete_0007.
void BridgeController::LogLevelCompleteWithParameter(int level) {
  if (OverLimit(level)) return;
  LogEvent("win_level", {{"level", static_cast<int64_t>(level)}});
  if (FirstTimeFor("winlevel_" + std::to_string(level))) LogEvent(FormatText("level_complete_{0:0000}", {level}));
}

// Keeps no mark: a loss is sent each time, and there is no event named after the level.
void BridgeController::LogLevelFailWithParameter(int level) {
  if (OverLimit(level)) return;
  LogEvent("lose_level", {{"level", static_cast<int64_t>(level)}});
}

// The same sequence for a named game, with marks and events of its own. The name becomes part of
// event and parameter names, so it has to satisfy IsValidEventAndParamName: letters, digits and
// "_" only, and short enough for the 40 characters. The longest, level_complete_, takes 15 and the
// level suffix such as _0007 takes 5, which leaves 20 for the name.
void BridgeController::LogLevelStartWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  LogEvent("start_level_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
  if (FirstTimeFor(FormatText("playlevel_{0}{1}", {gamename, level}))) {
    LogEvent(FormatText("level_start_{0}_{1:0000}", {gamename, level}));
  } else {
    LogEvent(FormatText("level_retry_{0}_{1:0000}", {gamename, level}));
  }
}

void BridgeController::LogLevelCompleteWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  LogEvent("win_level_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
  if (FirstTimeFor(FormatText("winlevel_{0}_{1}", {gamename, level}))) {
    LogEvent(FormatText("level_complete_{0}_{1:0000}", {gamename, level}));
  }
}

// The event here begins with level_fail_, while the version without a game name sends lose_level;
// a search for losses needs both.
void BridgeController::LogLevelFailWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  LogEvent("level_fail_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
}

// The amount is sent as given, without a sign change: spending 30 sends the value 30. The cast
// selects the whole-number alternative of AnalyticsValue by its exact type.
void BridgeController::LogSpendCurrency(const std::string& typeCurrency, int amountSpend, const std::string& itemName) {
  LogEvent("spend_virtual_currency", {{"virtual_currency_name", typeCurrency},
                                      {"value", static_cast<int64_t>(amountSpend)},
                                      {"item_name", itemName}});
}

// Mirrors LogSpendCurrency, but the last parameter is "source", where the coins came from, instead
// of "item_name".
void BridgeController::LogEarnCurrency(const std::string& typeCurrency, int amountEarn, const std::string& source) {
  LogEvent("earn_virtual_currency", {{"virtual_currency_name", typeCurrency},
                                     {"value", static_cast<int64_t>(amountEarn)},
                                     {"source", source}});
}

}  // namespace rb
