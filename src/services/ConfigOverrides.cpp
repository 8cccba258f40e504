/*
 * Keeps developer overrides as strings in the profile store and merges them with the values the
 * remote-configuration client holds. Set and Reset first resolve the caller's spelling through
 * Known, so a key has one stored entry however it was typed. They change the store before calling
 * Tell, so a subscriber that reads the value again gets the new one. Entries builds the merged
 * view that ResetAll, Count and CheckStored walk.
 */
#include "services/ConfigOverrides.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "services/RemoteConfig.h"

namespace rb::configoverride {

namespace {

std::string StoreKey(const std::string& key) { return kPrefix + key; }

// Any source other than a fetched value is reported as a default.
Source FromClient(ValueSource s) { return s == ValueSource::RemoteValue ? Source::Fetched : Source::Default; }

// The key as the default table or the service spells it, with its type; nothing for a key
// the game does not know or may not override.
std::optional<std::pair<std::string, ConfigType>> Known(const RemoteConfig& rc, const std::string& key) {
  const std::string k = rc.KnownKey(key);
  if (k.empty() || k == RemoteConfig::kVersionKey) return std::nullopt;
  const RemoteConfigKey* d = rc.defaults.Find(k);
  // A key that only the service sent has no declared type and is treated as text.
  return std::make_pair(k, d ? d->type : ConfigType::Text);
}

void Tell(RemoteConfig& rc, const std::string& key) {
  // Subscriptions are looked up by the upper-case key, and ActiveConfig is called only if somebody
  // subscribed.
  if (rc.OnNewConfig.count(RemoteConfig::UpperKey(key))) rc.ActiveConfig({key});
}

}  // namespace

const char* SourceName(Source s) {
  switch (s) {
    case Source::Default: return "default";
    case Source::Fetched: return "fetched";
    case Source::Stored: return "stored";
  }
  return "default";
}

// The key is used as given, so callers must pass the spelling that Known or Entries yields. A
// stored value that is not a string reads as no override.
std::optional<std::string> Find(const std::string& key) {
  const store::PrefValue* v = PersistentStore::Current().Find(StoreKey(key));
  if (!v) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;  // another kind was never written by the screen
}

std::vector<Entry> Entries(const RemoteConfig& rc) {
  std::vector<std::string> keys;
  for (const RemoteConfigKey& k : rc.defaults.keys) keys.push_back(k.key);
  if (rc.Remote_Config) {
    for (const std::string& k : rc.Remote_Config->Keys()) {
      // Keys already taken from the default table are left out, so one known to both sides is
      // listed once.
      if (!rc.defaults.Find(k)) keys.push_back(k);
    }
  }
  std::vector<Entry> out;
  for (const std::string& k : keys) {
    if (k == RemoteConfig::kVersionKey) continue;
    Entry e;
    e.key = k;
    const RemoteConfigKey* d = rc.defaults.Find(k);
    e.type = d ? d->type : ConfigType::Text;
    // Without a client the service side is an empty value, and the entry still appears.
    const ConfigValue service = rc.Remote_Config ? rc.Remote_Config->GetValue(k) : ConfigValue{};
    e.serviceValue = service.text;
    e.serviceSource = FromClient(service.source);
    if (auto o = Find(k)) {
      // The stored text is taken as it is; whether it fits the type is checked by Set when storing
      // and by CheckStored at start.
      e.value = *o;
      e.source = Source::Stored;
    } else {
      e.value = e.serviceValue;
      e.source = e.serviceSource;
    }
    out.push_back(std::move(e));
  }
  return out;
}

bool Set(RemoteConfig& rc, const std::string& key, const std::string& text, std::string* error) {
  const auto known = Known(rc, key);
  if (!known) {
    if (error) *error = "\"" + log::Clip(key) + "\" is not a key the game reads";
    return false;
  }
  const auto& [k, type] = *known;
  // Nothing has been written yet, so a refused text leaves an earlier override in force.
  const std::optional<std::string> value = NormalizeConfigText(type, text);
  if (!value) {
    if (error) *error = "\"" + log::Clip(text) + "\" is not a valid " + std::string(ConfigTypeName(type));
    return false;
  }
  PersistentStore::Current().SetString(StoreKey(k), *value);
  log::Info("Remote config: {} = {} (developer override, kept in the profile)", k, log::Clip(*value));
  Tell(rc, k);
  return true;
}

void Reset(RemoteConfig& rc, const std::string& key) {
  const auto known = Known(rc, key);
  // HasKey is asked rather than Find, so a stored value of another kind can be removed too. With
  // nothing stored, no subscriber is called.
  if (!known || !PersistentStore::Current().HasKey(StoreKey(known->first))) return;
  PersistentStore::Current().DeleteKey(StoreKey(known->first));
  log::Info("Remote config: {} is the service's again (developer override removed)", known->first);
  Tell(rc, known->first);
}

void ResetAll(RemoteConfig& rc) {
  // Entries returns its own list, so deleting keys from the store does not disturb this loop.
  for (const Entry& e : Entries(rc)) {
    if (e.source == Source::Stored) Reset(rc, e.key);
  }
}

int Count(const RemoteConfig& rc) {
  int n = 0;
  // The comparison adds 1 for an override and 0 otherwise.
  for (const Entry& e : Entries(rc)) n += e.source == Source::Stored;
  return n;
}

void CheckStored(const RemoteConfig& rc) {
  PersistentStore& store = PersistentStore::Current();
  for (const Entry& e : Entries(rc)) {
    if (!store.HasKey(StoreKey(e.key))) continue;
    // A key present in the store but not marked Stored holds something other than a string; it
    // gets no value here and is deleted below.
    const std::optional<std::string> fits = e.source == Source::Stored ? NormalizeConfigText(e.type, e.value) : std::nullopt;
    if (!fits) {
      log::Warn("Remote config: the stored developer override of {} is not a valid {}; it is deleted", e.key,
                ConfigTypeName(e.type));
      // The key is removed directly, without Tell, so subscribers are not called.
      store.DeleteKey(StoreKey(e.key));
      continue;
    }
    log::Info("Remote config: {} = {} (developer override in force; the service says {})", e.key, log::Clip(e.value),
              e.serviceValue.empty() ? "nothing" : log::Clip(e.serviceValue));
  }
}

}  // namespace rb::configoverride
