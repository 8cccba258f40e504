// Developer overrides of remote-configuration values, set on the configuration-override
// screen. Each is kept in the profile under "ConfigOverride_" + key, apart from the fetched
// values (which the client keeps in remote_config.json), and reads as a fetched value would:
// RemoteConfig::GetValue answers with it first, so every getter and rule sees it. Every
// change is logged as a developer override, subscribers of the key hear of it as of a
// real-time update, and the overrides in force are listed when the remote configuration
// starts (a stored one that is not of its key's type is deleted then, with a log line).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/RemoteConfigClient.h"

namespace rb {
class RemoteConfig;
}

namespace rb::configoverride {

inline constexpr const char* kPrefix = "ConfigOverride_";

// Where a key's value comes from: the in-app (or last kept) default, the service's fetch,
// or an override stored in the profile.
enum class Source { Default, Fetched, Stored };
const char* SourceName(Source s);  // "default", "fetched", "stored"

struct Entry {
  std::string key;
  ConfigType type = ConfigType::Text;
  std::string value;  // what the game reads
  Source source = Source::Default;
  std::string serviceValue;  // what it would read without the override
  Source serviceSource = Source::Default;
};

// Every key the game knows (the default table's, then any other the service sent) but the
// defaults version, which belongs to the service.
std::vector<Entry> Entries(const RemoteConfig& rc);
// The override stored for a key as the table or the service spells it, if any.
std::optional<std::string> Find(const std::string& key);
// Stores an override; false (with the reason in `error`) for an unknown key or a text that
// is not of the key's type. The value is kept in the type's plain form ("on" becomes "true").
bool Set(RemoteConfig& rc, const std::string& key, const std::string& text, std::string* error = nullptr);
// Back to the service's value.
void Reset(RemoteConfig& rc, const std::string& key);
void ResetAll(RemoteConfig& rc);
int Count(const RemoteConfig& rc);
// At start: logs the overrides in force and deletes stored ones that do not fit their key.
void CheckStored(const RemoteConfig& rc);

}  // namespace rb::configoverride
