// The remote-configuration service's client: in-app defaults, fetch, activate, typed values
// and real-time updates, plus the readiness check of the platform it shares with
// analytics. The base class keeps the three layers of values (static empty, defaults,
// activated remote values) and the fetch bookkeeping; a subclass only fetches the latest
// key/value object from somewhere (the desktop: an HTTP address; tests: a script).
//
// Callbacks run on the game thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/DateTime.h"

namespace rb {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::StaticValue;
  // A developer override stored in the profile (it reads as a fetched value).
  bool overridden = false;

  // The service's conversions: "true"/"1"/"yes"/"y"/"on" (any case) are true; numbers
  // that do not read give 0.
  bool BooleanValue() const;
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return text; }
};

// The type a known key must have; fetched values of another type are refused.
enum class ConfigType { Bool, Integer, Real, Text };
using ConfigDefault = std::variant<bool, int64_t, double, std::string>;
using ConfigTable = std::vector<std::pair<std::string, ConfigDefault>>;
std::string ConfigDefaultText(const ConfigDefault& v);
// `text` as a value of that type in the form the client keeps ("true"/"false", whole and
// real numbers written plainly), or nothing when it is not one (a typed-in override).
std::optional<std::string> NormalizeConfigText(ConfigType type, std::string_view text);
// "bool", "integer", "real", "text": the words of the default table.
const char* ConfigTypeName(ConfigType type);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class FetchOutcome { Completed, Faulted, Cancelled };
enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus s);

struct ConfigUpdate {
  std::vector<std::string> updatedKeys;
  std::string error;  // set instead of keys when listening failed
};

// What one fetch brought back, before it is checked.
struct FetchAnswer {
  enum class Kind { Values, Throttled, Error } kind = Kind::Error;
  nlohmann::json values;        // for Values: should be an object of keys and values
  double retryAfterSeconds = 0; // for Throttled
  std::string message;          // for Error
};

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;

  // The shared platform's readiness check.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

  // Replaces the defaults; kept between runs where the client can keep anything.
  void SetDefaults(const ConfigTable& table, std::function<void(bool ok, const std::string& error)> done);
  // Fetches the latest values (not yet active). An expiry above zero answers from the last
  // fetch when it is younger than that.
  void Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done);
  LastFetchStatus GetLastFetchStatus() const { return lastStatus_; }
  FetchFailureReason LastFetchFailureReason() const { return lastReason_; }
  const std::string& LastFetchError() const { return lastError_; }
  DateTime FetchTime() const { return fetchTime_; }
  DateTime ThrottledEndTime() const { return throttledUntil_; }
  bool IsFetching() const { return fetching_; }
  // Makes the last fetched values the active ones; `changed` when anything was new.
  void Activate(std::function<void(bool changed)> done);

  std::vector<std::string> Keys() const;
  ConfigValue GetValue(const std::string& key) const;
  std::map<std::string, ConfigValue> AllValues() const;

  // Real-time updates: while a listener is set the client looks for changed keys every
  // `pollSeconds` and reports them (they are fetched, not yet active).
  void SetRealtimeListener(std::function<void(const ConfigUpdate&)> listener);
  void RemoveRealtimeListener() { listener_ = nullptr; }
  float pollSeconds = 60;

  // Types of the known keys, for checking fetched values.
  void SetSchema(std::map<std::string, ConfigType> schema) { schema_ = std::move(schema); }

  // Game thread, every frame.
  void Update();

 protected:
  // Fetches the raw answer; `done` must run on the game thread, exactly once.
  virtual void StartFetch(std::function<void(FetchAnswer)> done) = 0;
  // Keeps defaults and active values for the next run (nothing by default).
  virtual void Persist() const {}
  void Restore(std::map<std::string, std::string> defaults, std::map<std::string, std::string> active);
  const std::map<std::string, std::string>& defaults() const { return defaults_; }
  const std::map<std::string, std::string>& active() const { return active_; }

 private:
  // Checks an answer; nothing when it is not an object of keys and values.
  std::optional<std::map<std::string, std::string>> Accept(const nlohmann::json& values);
  void Poll();

  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::optional<std::map<std::string, std::string>> fetched_;  // the last good answer
  bool fetchedNotActive_ = false;
  std::map<std::string, ConfigType> schema_;
  LastFetchStatus lastStatus_ = LastFetchStatus::Failure;
  FetchFailureReason lastReason_ = FetchFailureReason::Invalid;
  std::string lastError_;
  DateTime fetchTime_;
  DateTime throttledUntil_;
  bool fetching_ = false;
  std::vector<std::function<void(FetchOutcome)>> waiting_;
  std::function<void(const ConfigUpdate&)> listener_;
  double nextPoll_ = 0;
  bool polling_ = false;
  bool pollFailing_ = false;
};

// A client whose answers the test scripts; the same object can serve several "runs",
// like a device keeping the client's storage.
class MemoryRemoteConfigClient : public RemoteConfigClient {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override { done(dependencyStatus); }
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  // The next fetches get these, in order; the last one repeats.
  std::vector<FetchAnswer> answers;
  int fetches = 0;
  // Holds answers back until Release (a slow server).
  bool hold = false;
  void Release();

 protected:
  void StartFetch(std::function<void(FetchAnswer)> done) override;

 private:
  std::vector<std::function<void()>> held_;
};

}  // namespace rb
