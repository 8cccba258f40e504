/*
 * Takes events by name, checks them, and either sends them to the analytics platform at once or
 * queues them until it is ready and collection is enabled. Each event becomes a timestamped record
 * first, so the direct and the queued path share one sending routine. The queue is mirrored in the
 * persistent store after each addition and read back on creation, which carries unsent events into
 * the next run. Enabling collection is what empties it.
 */
#include "services/AnalyticsManager.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsNames.h"

namespace rb {

namespace {
std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, hence the unsigned char parameter for bytes
  // above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Enough of an id to tell two installs apart in a log: its first 4 bytes at most, half of a
// short one, never half a character.
std::string MaskedId(const std::string& id) {
  // An 8-byte id keeps 4 bytes and a 3-byte id keeps 1; an empty one shows only the ellipsis. The
  // loop below steps back while the cut would land on a UTF-8 continuation byte (binary 10xxxxxx).
  size_t keep = std::min<size_t>(4, id.size() / 2);
  while (keep > 0 && (static_cast<unsigned char>(id[keep]) & 0xC0) == 0x80) --keep;
  return id.substr(0, keep) + "…";
}

const char* TypeName(const AnalyticsValue& v) {
  // The cases follow the order of the alternatives in AnalyticsValue; reordering that variant
  // would mislabel values here and in ParseParameter.
  switch (v.index()) {
    case 1: return "Int64";
    case 2: return "Double";
    case 3: return "String";
    case 4: return "Boolean";
    default: return "Null";
  }
}

// The caller's value in the platform's types; nothing when the name is refused.
std::optional<AnalyticsParameter> ParseParameter(const std::string& name, const AnalyticsValue& value) {
  if (name.empty()) {
    log::Error("Param name is null or empty");
    return std::nullopt;
  }
  if (!IsValidEventAndParamName(name)) {
    log::Error("Invalid param name after sanitize: {}", name);
    return std::nullopt;
  }
  switch (value.index()) {
    // A null value is sent as an empty string, so the parameter itself is still present.
    case 0: return AnalyticsParameter{name, std::string()};
    case 1: return AnalyticsParameter{name, std::get<int64_t>(value)};
    case 2: return AnalyticsParameter{name, std::get<double>(value)};
    case 3: return AnalyticsParameter{name, TruncateString(std::get<std::string>(value), 100)};
    default:
      log::Warn("Unsupported param type: {}", TypeName(value));
      // Booleans end up here: they are sent as text, after a warning.
      return AnalyticsParameter{name, TruncateString(AnalyticsValueText(value), 100)};
  }
}
}  // namespace

void AnalyticsManager::OnCreate() { LoadQueue(); }

void AnalyticsManager::OnFrame() {
  // Uses the pointer directly instead of Platform(), so that a mere frame tick does not create the
  // in-memory platform.
  if (platform) platform->Update();
}

AnalyticsPlatform& AnalyticsManager::Platform() {
  // Created on first need, so senders can rely on a platform even when none was installed.
  if (!platform) platform = std::make_shared<MemoryAnalyticsPlatform>();
  return *platform;
}

void AnalyticsManager::LogGameEvent(const std::string& eventName) { TryLogOrQueue(eventName, {}, "", ""); }

void AnalyticsManager::LogGameEvent(const std::string& eventName, const std::string& paramName,
                                    const std::string& paramValue) {
  TryLogOrQueue(eventName, {{paramName, paramValue}}, "", "");
}

void AnalyticsManager::LogGameEvent(const std::string& eventName, const AnalyticsParams& parameters) {
  TryLogOrQueue(eventName, parameters, "", "");
}

void AnalyticsManager::LogAdsEvent(AdsEvent eventType, const std::string& placement, const std::string& errorMsg) {
  LogAdsEvent(eventType, {}, placement, errorMsg);
}

void AnalyticsManager::LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement,
                                   const std::string& errorMsg) {
  auto name = AdsEventName(eventType);
  if (!name) {
    log::Error("No such event type: {}\nplacement: {}\nerror: {}", static_cast<int>(eventType), placement, errorMsg);
    return;
  }
  TryLogOrQueue(*name, parameters, placement, errorMsg);
}

void AnalyticsManager::TryLogOrQueue(const std::string& eventName, const AnalyticsParams& parameters,
                                     const std::string& placement, const std::string& errorMsg) {
  // Lowered before the check and before queueing, so stored and sent events carry the same name.
  const std::string name = Lower(eventName);
  if (!IsValidEventAndParamName(name)) {
    log::Error("Invalid Firebase event name: {}", name);
    return;
  }
  // Either condition alone is enough to queue: a ready platform with collection off still receives
  // nothing.
  if (!PlatformReady() || !isAnalyticsEnabled) {
    EnqueueEvent(name, parameters, placement, errorMsg);
    return;
  }
  SendEvent(MakeRecord(name, parameters, placement, errorMsg));
}

AnalyticsEventData AnalyticsManager::MakeRecord(const std::string& eventName, const AnalyticsParams& parameters,
                                                const std::string& placement, const std::string& errorMsg) const {
  AnalyticsEventData d;
  d.EventName = eventName;
  d.Parameters = parameters;
  d.Placement = placement;
  d.ErrorMsg = errorMsg;
  // One clock reading feeds both time fields, so they agree. It is taken when the event is logged;
  // a queued event therefore reports when it happened, not when it was sent.
  const DateTime now = device::UtcNow();
  d.Timestamp = FormatIso8601Utc(now);
  d.UnixTime = now.ToUnixMilliseconds();
  return d;
}

void AnalyticsManager::EnqueueEvent(const std::string& eventName, const AnalyticsParams& parameters,
                                    const std::string& placement, const std::string& errorMsg) {
  eventQueue.push_back(MakeRecord(eventName, parameters, placement, errorMsg));
  // The whole list is written again for each queued event, so the cost of an addition grows with
  // the queue's length.
  SaveQueue();
  log::Info("[QUEUE] {} | placement: {} | errorMsg: {} | Count: {}", eventName, placement, errorMsg, parameters.size());
}

void AnalyticsManager::SaveQueue() const {
  // The replace handler in the dump below substitutes invalid UTF-8; the library's default would
  // throw on a badly encoded string and the save would fail.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& e : eventQueue) list.push_back(e.ToJson());
  // The store commits before it returns: the queue is on disk now.
  PersistentStore::Current().SetString(kQueueKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  log::Info("[SAVE] Cached {} events", eventQueue.size());
}

void AnalyticsManager::LoadQueue() {
  PersistentStore& store = PersistentStore::Current();
  if (!store.HasKey(kQueueKey)) return;
  eventQueue.clear();
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  auto j = nlohmann::ordered_json::parse(store.GetString(kQueueKey), nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    log::Error("[LOAD ERROR] {} does not hold a list of events", kQueueKey);
    return;
  }
  for (const auto& e : j) {
    auto rec = AnalyticsEventData::FromJson(e);
    if (!rec) {
      log::Error("[LOAD ERROR] an entry of {} is not an event", kQueueKey);
      // Loading is all or nothing: one unreadable entry also drops the good ones read before it.
      eventQueue.clear();
      return;
    }
    eventQueue.push_back(std::move(*rec));
  }
  log::Info("[LOAD] Loaded {} cached events", eventQueue.size());
}

void AnalyticsManager::FlushQueue() {
  log::Info("[FLUSH] Event count: {}", eventQueue.size());
  while (!eventQueue.empty()) {
    // Moved out before pop_front, which destroys the front element. SendEvent never puts an event
    // back in the queue, so the loop ends.
    AnalyticsEventData e = std::move(eventQueue.front());
    eventQueue.pop_front();
    SendEvent(e);
  }
  // The stored copy goes only after the loop, so a run that stops midway still finds its events on
  // the next start.
  PersistentStore::Current().DeleteKey(kQueueKey);
}

void AnalyticsManager::SendEvent(const AnalyticsEventData& data) {
  std::vector<AnalyticsParameter> list;
  std::vector<std::pair<std::string, std::string>> system;  // name, value text
  auto addSystem = [&](const char* name, AnalyticsValue v) {
    if (auto p = ParseParameter(name, v)) {
      // Only an accepted name is remembered, since this list decides which caller parameters are
      // refused below.
      system.emplace_back(name, AnalyticsValueText(v));
      list.push_back(std::move(*p));
    }
  };
  // The record's own fields go in first so that they win over caller parameters of the same name.
  // Empty fields are left out and do not reserve their name.
  if (!data.Placement.empty()) addSystem("placement", data.Placement);
  if (!data.ErrorMsg.empty()) addSystem("errormsg", data.ErrorMsg);
  if (!data.Timestamp.empty()) addSystem("e_time", data.Timestamp);
  // The value is in milliseconds, so anything within the first second of 1970, including an unset
  // 0, is left out.
  if (data.UnixTime >= 1000) addSystem("e_time_unix", data.UnixTime);
  for (const auto& [name, value] : data.Parameters) {
    auto kept = std::find_if(system.begin(), system.end(), [&](const auto& s) { return s.first == name; });
    // With Placement "endgame", a caller's own "placement" parameter is logged and skipped; with
    // an empty Placement it would be sent.
    if (kept != system.end()) {
      log::Error("Exist '{}' with value '{}' => ignore value '{}'", name, kept->second, AnalyticsValueText(value));
      continue;
    }
    if (auto p = ParseParameter(name, value)) list.push_back(std::move(*p));
  }
  // Exceeding the limit is only reported; the full list is still handed over.
  if (list.size() > 25) log::Error("{} has {} parameters; the platform supports at most 25", data.EventName, list.size());
  Platform().LogEvent(data.EventName, list);
  log::Info("[SEND] {} | placement: {} | error: {} | Count: {}", data.EventName, data.Placement, data.ErrorMsg, list.size());
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  // Unlike events, properties are not queued: one set too early is lost and has to be set again.
  if (!PlatformReady()) {
    log::Error("gg Firebase not ready. property: {}. value: {}", name, value);
    return;
  }
  if (!IsValidEventAndParamName(name)) return;
  log::Info("SetUserProperty [name: {} | value: {}]", name, value);
  Platform().SetUserProperty(name, value);
}

void AnalyticsManager::SetUserId(const std::string& userID) {
  // The id stays with the analytics service: logs are shared in bug reports.
  log::Info("SetUserId: {}", MaskedId(userID));
  Platform().SetUserId(userID);
}

void AnalyticsManager::SetAnalyticsCollection(bool enabled) {
  // Set before the flush, so an event logged from here on follows the new setting.
  isAnalyticsEnabled = enabled;
  if (onCollectionChanged) onCollectionChanged(enabled);
  log::Info("SetAnalyticsCollection: {}", enabled ? "True" : "False");
  Platform().SetAnalyticsCollectionEnabled(enabled);
  if (enabled) {
    Platform().SetUserProperty("allow_personalized_ads", "true");
    // Comes last, after collection is on and the property is set, so the waiting events reach a
    // platform already prepared for them.
    FlushQueue();
  }
}

std::string AnalyticsManager::GetConfigData(const std::string& cfgName) const {
  // Without a lookup function the result is an empty string, which callers cannot tell from an
  // empty setting.
  return configValue ? configValue(cfgName) : std::string();
}

}  // namespace rb
