/*
 * Builds the game's analytics events and hands them to whatever manager the supplied function
 * returns at that moment. Level events come in two layers: a general event on each call, and a
 * per-level event whose name depends on marks kept in the persistent store. Those marks outlive
 * the run, so "first time" means first in this profile, not first since launch. Nothing is held
 * back here: without a manager an event is gone.
 */
#include "services/AnalyticsEvents.h"

#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/device/DeviceInfo.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"

namespace rb {

void AnalyticsEvents::LogEvent(const std::string& eventName) {
  // The manager is fetched anew on each call, so it may appear or disappear between two events.
  if (auto* a = Manager()) a->LogGameEvent(eventName);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void AnalyticsEvents::LogEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  if (auto* a = Manager()) a->LogGameEvent(eventName, parameters);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void AnalyticsEvents::LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue) {
  if (auto* a = Manager()) a->LogGameEvent(eventName, paramName, paramValue);
  else log::Warn("[QX] no analytics: '{}' is lost", eventName);
}

void AnalyticsEvents::LogAdsEvent(AdsEvent eventType, const std::string& placement, const std::string& errorMsg) {
  // The shorter overloads fill in empty parameters, placement or error and end in the
  // four-argument one, which is where a missing manager is handled.
  LogAdsEvent(eventType, {}, placement, errorMsg);
}

void AnalyticsEvents::LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters) {
  LogAdsEvent(eventType, parameters, "", "");
}

void AnalyticsEvents::LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement,
                                  const std::string& errorMsg) {
  if (auto* a = Manager()) a->LogAdsEvent(eventType, parameters, placement, errorMsg);
}

void AnalyticsEvents::SetUserProperty(const std::string& name, const std::string& value) {
  // Without a manager the property is dropped with no log line, unlike a plain event.
  if (auto* a = Manager()) a->SetUserProperty(name, value);
}

void AnalyticsEvents::SetPropertyRetentionDay(const std::string& value) { SetUserProperty("retent_type", value); }
void AnalyticsEvents::SetPropertyDayPlayed(const std::string& value) { SetUserProperty("days_playing", value); }
void AnalyticsEvents::SetPropertyPayPlayed(const std::string& value) { SetUserProperty("paying_type", value); }
void AnalyticsEvents::SetPropertyLevel(const std::string& value) { SetUserProperty("level_reach", value); }
void AnalyticsEvents::SetPropertyAppVersion() { SetUserProperty("app_version", device::AppVersion()); }
void AnalyticsEvents::SetPropertyCoinSpend(const std::string& value) { SetUserProperty("total_spent", value); }
void AnalyticsEvents::SetPropertyCoinEarn(const std::string& value) { SetUserProperty("total_earn", value); }

namespace {
bool OverLimit(int level) {
  // Level 50 is still logged and 51 is the first left out. There is no lower bound, so 0 and
  // negative levels pass.
  if (level <= 50) return false;
  log::Warn("Only the first 50 levels are logged: level {} is not", level);
  return true;
}
// True the first time `key` is seen (and marks it).
bool FirstTimeFor(const std::string& key) {
  PersistentStore& store = PersistentStore::Current();
  // Testing and marking happen in one call, so call it once per decision: a second call with the
  // same key answers false.
  if (store.GetInt(key, 0) != 0) return false;
  store.SetInt(key, 1);
  return true;
}
}  // namespace

void AnalyticsEvents::LogLevelStartWithParameter(int level) {
  if (OverLimit(level)) return;
  // The cast selects the Int64 alternative of AnalyticsValue, so the level travels as a number and
  // not as text.
  LogEvent("start_level", {{"level", static_cast<int64_t>(level)}});
  // The first start of level 7 sets "playlevel_7" and sends the level_start_ event; later starts
  // find the mark and send level_retry_ instead.
  if (FirstTimeFor("playlevel_" + std::to_string(level))) LogEvent(FormatText("level_start_{0:0000}", {level}));
  else LogEvent(FormatText("level_retry_{0:0000}", {level}));
}

void AnalyticsEvents::LogLevelCompleteWithParameter(int level) {
  if (OverLimit(level)) return;
  LogEvent("win_level", {{"level", static_cast<int64_t>(level)}});
  // A repeated win sends win_level alone, so the level_complete_ event counts levels finished, not
  // wins.
  if (FirstTimeFor("winlevel_" + std::to_string(level))) LogEvent(FormatText("level_complete_{0:0000}", {level}));
}

void AnalyticsEvents::LogLevelFailWithParameter(int level) {
  if (OverLimit(level)) return;
  // Losses have no once-per-level event, so no mark is read or written.
  LogEvent("lose_level", {{"level", static_cast<int64_t>(level)}});
}

void AnalyticsEvents::LogLevelStartWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  // The manager lowers the case of event names but not of parameter names: a gamename of "Run"
  // gives the event "start_level_run" with the parameter "level_Run".
  LogEvent("start_level_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
  // The spelling of this key is already stored in players' profiles; changing it would make levels
  // they have played count as first starts again.
  if (FirstTimeFor(FormatText("playlevel_{0}{1}", {gamename, level}))) {
    LogEvent(FormatText("level_start_{0}_{1:0000}", {gamename, level}));
  } else {
    LogEvent(FormatText("level_retry_{0}_{1:0000}", {gamename, level}));
  }
}

void AnalyticsEvents::LogLevelCompleteWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  LogEvent("win_level_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
  // This key has an underscore before the level, unlike the start key above: "winlevel_run_7"
  // against "playlevel_run7". Keep each form as it is so that existing marks are still found.
  if (FirstTimeFor(FormatText("winlevel_{0}_{1}", {gamename, level}))) {
    LogEvent(FormatText("level_complete_{0}_{1:0000}", {gamename, level}));
  }
}

void AnalyticsEvents::LogLevelFailWithParameter(const std::string& gamename, int level) {
  if (OverLimit(level)) return;
  // The name differs in form from the variant without a game name: level_fail_<gamename> here,
  // lose_level there.
  LogEvent("level_fail_" + gamename, {{"level_" + gamename, static_cast<int64_t>(level)}});
}

void AnalyticsEvents::LogSpendCurrency(const std::string& typeCurrency, int amountSpend, const std::string& itemName) {
  // The amount is passed on as given, with no check of its sign; the event name alone tells
  // spending from earning.
  LogEvent("spend_virtual_currency", {{"virtual_currency_name", typeCurrency},
                                      {"value", static_cast<int64_t>(amountSpend)},
                                      {"item_name", itemName}});
}

void AnalyticsEvents::LogEarnCurrency(const std::string& typeCurrency, int amountEarn, const std::string& source) {
  LogEvent("earn_virtual_currency", {{"virtual_currency_name", typeCurrency},
                                     {"value", static_cast<int64_t>(amountEarn)},
                                     {"source", source}});
}

}  // namespace rb
