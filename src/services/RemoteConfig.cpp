/*
 * Brings up the remote configuration over many frames and then serves its values and change
 * notices. The start waits for the gateway, checks the platform's dependencies, sets in-app
 * defaults if the stored version differs, fetches, activates, and finally marks loading as
 * complete and listens for real-time changes. The version number in PersistentStore links one run
 * to the next: it tells whether the client's defaults still match. Client callbacks answer into
 * shared result structs that the routines poll, and those that touch this object first check the
 * alive_ token.
 */
#include "services/RemoteConfig.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"
#include "services/ConfigOverrides.h"
#include "services/GameFacts.h"

namespace rb {

namespace {
std::string Upper(std::string s) { return RemoteConfig::UpperKey(std::move(s)); }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts keep bytes above 127 from reaching tolower as negative numbers.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
// Gives a value the type its key has in the defaults table, so a number or flag is not written
// back as text.
ConfigDefault Typed(ConfigType t, const ConfigValue& v) {
  switch (t) {
    case ConfigType::Bool: return v.BooleanValue();
    case ConfigType::Integer: return v.LongValue();
    case ConfigType::Real: return v.DoubleValue();
    case ConfigType::Text: return v.StringValue();
  }
  return v.StringValue();
}
}  // namespace

std::string RemoteConfig::UpperKey(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

ConfigListener MakeConfigListener(std::function<void(const std::string&)> fn) {
  // Each call makes a new pointer, so two listeners made from the same function count as different
  // subscriptions.
  return std::make_shared<const std::function<void(const std::string&)>>(std::move(fn));
}

void RemoteConfig::OnCreate() {
  // A table set before this point is kept, along with the DefaultConfig_Ver set beside it. The
  // defaults must be in place before the schema is built from them.
  if (defaults.keys.empty()) {
    defaults = LoadRemoteConfigDefaults();
    DefaultConfig_Ver = defaults.version;
  }
  Client().SetSchema(defaults.Schema());
  configoverride::CheckStored(*this);
}

void RemoteConfig::OnStart() { StartRoutine(StartSequence()); }

void RemoteConfig::OnFrame() {
  if (Remote_Config) Remote_Config->Update();
}

void RemoteConfig::OnDestroyed() {
  if (Remote_Config) Remote_Config->RemoveRealtimeListener();
  // Expires the weak pointers held by pending callbacks, so an answer that arrives later returns
  // before it uses this object.
  alive_.reset();
}

// Creates the in-memory client on first use, so a real client has to be set in Remote_Config
// before OnCreate runs.
RemoteConfigClient& RemoteConfig::Client() {
  if (!Remote_Config) Remote_Config = std::make_shared<MemoryRemoteConfigClient>();
  return *Remote_Config;
}

// ---- values and subscriptions ----

bool RemoteConfig::ContainsKey(const std::string& key) const {
  if (!Remote_Config) return false;
  for (const auto& k : Remote_Config->Keys()) {
    if (EqualsIgnoreCase(k, key)) return true;
  }
  // A key the service has not sent yet that a developer override gives a value.
  const std::string k = KnownKey(key);
  // A key found in the defaults table alone, with no override, still counts as not contained.
  return !k.empty() && configoverride::Find(k).has_value();
}

// The service's spelling wins over the table's when the two differ in case, because its keys are
// searched first.
std::string RemoteConfig::KnownKey(const std::string& key) const {
  if (Remote_Config) {
    for (const auto& k : Remote_Config->Keys()) {
      if (EqualsIgnoreCase(k, key)) return k;
    }
  }
  for (const RemoteConfigKey& k : defaults.keys) {
    if (EqualsIgnoreCase(k.key, key)) return k.key;
  }
  return "";
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  if (!Remote_Config) return {};
  const std::string k = KnownKey(key);
  if (!k.empty()) {
    // An override is labelled as a remote value, so code that looks at the source treats it like
    // one the service sent.
    if (auto o = configoverride::Find(k)) return {*o, ValueSource::RemoteValue, true};
  }
  for (const auto& ck : Remote_Config->Keys()) {
    if (ck == k) return Remote_Config->GetValue(ck);
  }
  // Reached for a key the client does not list, even if the defaults table knows it; the client
  // then decides what a missing value looks like.
  return Remote_Config->GetValue("");
}

void RemoteConfig::AddChangeConfig(const std::string& key, const ConfigListener& act) {
  if (key.empty()) {
    log::Warn("Remote config: a subscription needs a key");
    return;
  }
  if (!act || !*act) {
    log::Warn("Remote config: a subscription to {} needs a callback", key);
    return;
  }
  // Upper-casing lets subscriptions to "Shop" and "SHOP" share one list.
  auto& list = OnNewConfig[Upper(key)];
  // Adding a listener again moves it to the end of the calling order.
  std::erase(list, act);  // never twice
  list.push_back(act);
}

void RemoteConfig::RemoveChangeConfig(const std::string& key, const ConfigListener& act) {
  if (key.empty()) {
    log::Warn("Remote config: removing a subscription needs a key");
    return;
  }
  const std::string k = Upper(key);
  auto it = OnNewConfig.find(k);
  if (it == OnNewConfig.end()) {
    log::Warn("Remote config: nothing to remove, {} has no subscription", k);
    return;
  }
  // No callback given means all subscriptions of the key go.
  if (!act) {
    OnNewConfig.erase(it);
    log::Info("Remove All {}", k);
    return;
  }
  // The entry stays in the map even when its list becomes empty; ActiveConfig has a separate
  // warning for that case.
  std::erase(it->second, act);
}

void RemoteConfig::ActiveConfig(const std::vector<std::string>& keys) {
  for (const auto& key : keys) {
    const std::string k = Upper(key);
    auto it = OnNewConfig.find(k);
    if (it == OnNewConfig.end()) {
      log::Warn("Remote config: {} changed but has no subscription", key);
      continue;
    }
    if (it->second.empty()) {
      log::Warn("Remote config: {} changed but its subscriptions are all gone", key);
      continue;
    }
    log::Info("Update Config: {}", key);
    // The copy also keeps each listener alive during the loop. One removed by an earlier callback
    // in this round is still called.
    const std::vector<ConfigListener> callbacks = it->second;  // a callback may unsubscribe
    // Listeners receive the upper-cased key, not the service's spelling.
    for (const auto& cb : callbacks) (*cb)(k);
  }
}

// ---- start ----

Routine RemoteConfig::StartSequence() {
  PersistentStore& store = PersistentStore::Current();
  // A version stored by an earlier run replaces the authored one: with 1 authored and 7 stored,
  // DefaultConfig_Ver becomes 7. InitRemoteConfig then finds the two equal and leaves the client's
  // defaults alone.
  if (store.HasKey(kVersionKey)) DefaultConfig_Ver = store.GetInt(kVersionKey, DefaultConfig_Ver);

  co_await WaitUntil([] { return BridgeController::gInstance() != nullptr; });
  BridgeController* gateway = BridgeController::gInstance();
  AnalyticsManager* analytics = gateway->analytics.Get();
  // Collection stays off until the dependency check has succeeded.
  if (analytics) analytics->SetAnalyticsCollection(false);

  struct Check {
    bool done = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
  };
  // Shared with the callback, so an answer that comes after this routine is gone still has valid
  // memory to write to.
  auto check = std::make_shared<Check>();
  std::weak_ptr<int> alive = alive_;
  Client().CheckAndFixDependencies([check, alive](DependencyStatus s) {
    if (!alive.lock()) return;
    check->status = s;
    check->done = true;
  });
  // The wait can use a plain pointer because check, held by the routine, keeps the struct alive.
  const Check* pending = check.get();
  co_await WaitUntil([pending] { return pending->done; });
  // This path quits without FinishStart, so IsLoadDataComplete stays false.
  if (check->status != DependencyStatus::Available) {
    log::Error("Could not resolve all Firebase dependencies: {}", DependencyStatusName(check->status));
    GameFacts::Get().QuitApplication();
    co_return;
  }
  // Looked up again because frames may have passed during the wait and the earlier pointer may no
  // longer hold.
  gateway = BridgeController::gInstance();
  if (gateway) {
    gateway->IsCheckFirebase = true;
    log::Info("Ready Analytics Collection!");
    if (AnalyticsManager* a = gateway->analytics.Get()) {
      // The user id and the first event come before collection is switched on.
      a->SetUserId(device::DeviceUniqueIdentifier());
      a->LogGameEvent("app_open");
      a->SetAnalyticsCollection(true);  // sends everything queued, also from earlier runs
    }
  }

  if (PersistentStore::Current().GetInt("fakeRemoteConfig", 0) == 1) {
    // The overrides are kept key by key and lie over the service's values; the service is
    // still asked, so the screen can show what it says.
    log::Info("Remote config: \"fakeRemoteConfig\" is set; {} developer overrides lie over the service's values",
              configoverride::Count(*this));
  }
  co_await InitRemoteConfig();
}

ConfigTable RemoteConfig::InAppTable() const {
  ConfigTable t;
  for (const auto& k : defaults.keys) {
    // The version entry is left out here and added once below from DefaultConfig_Ver, so the table
    // can't hold it twice.
    if (k.key == kVersionKey) continue;
    if (k.value) t.emplace_back(k.key, *k.value);
  }
  t.emplace_back(kVersionKey, static_cast<int64_t>(DefaultConfig_Ver));
  return t;
}

// Builds new defaults from the values now active. Keys with a default value keep their declared
// type; the service's other keys follow as text, since no type is applied to them. The exact-name
// check keeps a key from being listed twice.
ConfigTable RemoteConfig::TableFromActive(int version) const {
  ConfigTable t;
  for (const auto& k : defaults.keys) {
    if (k.key == kVersionKey || !k.value) continue;
    t.emplace_back(k.key, Typed(k.type, Remote_Config->GetValue(k.key)));
  }
  t.emplace_back(kVersionKey, static_cast<int64_t>(version));
  for (const auto& key : Remote_Config->Keys()) {
    auto same = [&](const auto& e) { return e.first == key; };
    if (std::none_of(t.begin(), t.end(), same)) t.emplace_back(key, Remote_Config->GetValue(key).StringValue());
  }
  return t;
}

std::string RemoteConfig::ValuesJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (Remote_Config) {
    for (const auto& [k, v] : Remote_Config->AllValues()) j[k] = v.text;
  }
  // The replace handler swaps invalid UTF-8 for a replacement character; the default handler would
  // throw, and a log line would then break the start.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Routine RemoteConfig::InitRemoteConfig() {
  log::Info("Init Remote Config");
  // This reference is used across several waits, so Remote_Config must not be replaced while the
  // start is running.
  RemoteConfigClient& client = Client();
  PersistentStore& store = PersistentStore::Current();
  // With nothing stored this reads -1, which differs from the authored 1, so a first run sets the
  // defaults.
  if (store.GetInt(kVersionKey, -1) != DefaultConfig_Ver) {
    ConfigTable table = InAppTable();
    log::Info("Set Defaults Async:");
    // Keys the client already has but the table lacks are carried over as text, so the new
    // defaults cover them too.
    for (const auto& key : client.Keys()) {
      auto same = [&](const auto& e) { return e.first == key; };
      if (std::none_of(table.begin(), table.end(), same)) {
        table.emplace_back(key, client.GetValue(key).StringValue());
        log::Error("Add {}", key);
      }
    }
    struct Result {
      bool done = false, ok = false;
      std::string error;
    };
    auto result = std::make_shared<Result>();
    client.SetDefaults(table, [result](bool ok, const std::string& e) {
      result->done = true;
      result->ok = ok;
      result->error = e;
    });
    const Result* pending = result.get();
    co_await WaitUntil([pending] { return pending->done; });
    if (!result->ok) {
      log::Error("Set Defaults Fail: {}", result->error);
    } else {
      // Stored after success alone; a failure leaves the old version in place.
      PersistentStore::Current().SetInt(kVersionKey, DefaultConfig_Ver);
      log::Info("FirebaseRemoteConfig.SetDefaultsAsync Done!");
      log::Info("{}", ValuesJson());
      log::Info("========================");
    }
  }
  // Returns after a failed fetch as well, so the listener below is set either way. Setting it
  // afterwards keeps real-time updates out of the first fetch and activation.
  co_await FetchDataAsync();
  log::Info("Init Listener Remote Config");
  std::weak_ptr<int> alive = alive_;
  client.SetRealtimeListener([this, alive](const ConfigUpdate& u) {
    if (alive.lock()) OnRealtimeUpdate(u);
  });
}

Routine RemoteConfig::FetchDataAsync() {
  log::Info("Fetching data...");
  struct Result {
    bool done = false;
    FetchOutcome outcome = FetchOutcome::Faulted;
  };
  auto result = std::make_shared<Result>();
  std::weak_ptr<int> alive = alive_;
  // If this object is destroyed first, the answer is dropped and done stays false.
  Client().Fetch(0, [result, alive](FetchOutcome o) {
    if (!alive.lock()) return;
    result->outcome = o;
    result->done = true;
  });
  const Result* pending = result.get();
  co_await WaitUntil([pending] { return pending->done; });
  co_await FetchComplete(result->outcome);
}

// The outcome passed in is just logged; the branches below follow the client's own last fetch
// status.
Routine RemoteConfig::FetchComplete(FetchOutcome outcome) {
  RemoteConfigClient& client = Client();
  switch (outcome) {
    case FetchOutcome::Cancelled: log::Info("Fetch canceled."); break;
    case FetchOutcome::Faulted: log::Info("Fetch encountered an error."); break;
    case FetchOutcome::Completed: log::Info("Fetch completed successfully!"); break;
  }
  const char* status = client.GetLastFetchStatus() == LastFetchStatus::Success   ? "Success"
                       : client.GetLastFetchStatus() == LastFetchStatus::Failure ? "Failure"
                                                                                 : "Pending";
  log::Info("LastFetchStatus: {} | {}", status, FormatIso8601Utc(client.FetchTime()));

  if (client.GetLastFetchStatus() == LastFetchStatus::Success) {
    auto activated = std::make_shared<bool>(false);
    // The version must be read after activation, or it would be the one from before this fetch.
    // Either answer lets the start go on.
    client.Activate([activated](bool) { *activated = true; });
    const bool* act = activated.get();
    co_await WaitUntil([act] { return *act; });
    // Asks the client directly, so a developer override of the version key has no effect on this
    // comparison.
    const int64_t fetched = client.GetValue(kVersionKey).LongValue();
    // Keeps the low 32 bits, as PersistentStore holds an int: 4294967297 would become 1. Both
    // numbers are logged below.
    const int fetched32 = static_cast<int32_t>(fetched);
    const int stored = PersistentStore::Current().GetInt(kVersionKey, -1);
    log::Info("{} | {} | {}", fetched, fetched32, stored);
    // Equal versions mean the defaults need no rewrite. With 3 stored and 5 fetched, the active
    // values become the new defaults and 5 is stored, which the next start takes as
    // DefaultConfig_Ver.
    if (fetched32 == stored) {
      if (showConfig) {
        log::Info("============REMOTE CONFIG ({})============", client.Keys().size());
        log::Info("{}", ValuesJson());
        log::Info("========================");
      }
    } else {
      struct Result {
        bool done = false, ok = false;
        std::string error;
      };
      auto result = std::make_shared<Result>();
      client.SetDefaults(TableFromActive(fetched32), [result](bool o, const std::string& e) {
        result->ok = o;
        result->error = e;
        result->done = true;
      });
      const Result* pending = result.get();
      co_await WaitUntil([pending] { return pending->done; });
      if (!result->ok) {
        log::Error("Overwrite Defaults Fail: {}", result->error);
      } else {
        // Stored after the overwrite succeeded, so after a failure the next successful fetch sees
        // the difference again and retries.
        PersistentStore::Current().SetInt(kVersionKey, fetched32);
        log::Info("Overwrite FirebaseRemoteConfig.SetDefaultsAsync Done! ({})", client.Keys().size());
        log::Info("{}", ValuesJson());
        log::Info("========================");
      }
    }
    FinishStart();
    co_return;
  }
  if (client.GetLastFetchStatus() == LastFetchStatus::Failure) {
    if (client.LastFetchFailureReason() == FetchFailureReason::Throttled) {
      log::Error("Fetch throttled until {}", FormatIso8601Utc(client.ThrottledEndTime()));
    } else if (client.LastFetchFailureReason() == FetchFailureReason::Error) {
      log::Info("Fetch failed for unknown reason");
    }
    if (showConfig) {
      log::Info("============Failure REMOTE CONFIG============");
      log::Info("{}", ValuesJson());
      log::Info("========================");
    }
    // A failed fetch still completes the start, so the game goes on with the values the client
    // has.
    FinishStart();
    co_return;
  }
  log::Warn("Latest Fetch call still pending.");
  // Scene loading waits for this start; it may not wait for a fetch that never ends.
  const double giveUp = device::RealTimeSinceStartup() + pendingFetchLimitSeconds;
  RemoteConfigClient* c = &client;
  co_await WaitUntil([c, giveUp] { return !c->IsFetching() || device::RealTimeSinceStartup() >= giveUp; });
  FinishStart();
}

void RemoteConfig::FinishStart() {
  // FetchDataAsync is public and ends here each time; this check keeps a later fetch from running
  // the gateway's Setup again.
  if (IsLoadDataComplete) return;
  // Setup comes before the flag, so code that waits for IsLoadDataComplete finds the gateway set
  // up. Without a gateway the flag is still set.
  if (BridgeController* g = BridgeController::gInstance()) g->Setup();
  IsLoadDataComplete = true;
}

void RemoteConfig::OnRealtimeUpdate(const ConfigUpdate& u) {
  // An update with an error activates nothing and notifies no one.
  if (!u.error.empty()) {
    log::Error("Error occurred while listening: {}", u.error);
    return;
  }
  std::string joined;
  for (const auto& k : u.updatedKeys) joined += (joined.empty() ? "" : ", ") + k;
  log::Info("Updated keys: {}", joined);
  std::weak_ptr<int> alive = alive_;
  // Copied because u is a reference that may be gone by the time the activation answers.
  const std::vector<std::string> keys = u.updatedKeys;
  // Subscribers are told after activation, so a callback that reads its key gets the new value,
  // unless an override covers it.
  Client().Activate([this, alive, keys](bool) {
    if (!alive.lock()) return;
    log::Info("Remote data loaded and ready (last fetch time {}).", FormatIso8601Utc(Client().FetchTime()));
    ActiveConfig(keys);
  });
}

}  // namespace rb
