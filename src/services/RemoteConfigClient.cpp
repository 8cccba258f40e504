/*
 * Configuration is kept as text per key and moves through three maps: SetDefaults fills the
 * defaults, a good fetch replaces fetched_, and Activate copies that into active_, which GetValue
 * searches before the defaults. Fetch leaves the transfer to the subclass's StartFetch and passes
 * the answer to Accept, which checks it against schema_ and turns each value into text. Update
 * drives polling, which goes through the same Fetch and tells the listener which keys differ from
 * the previous answer. Typed reads parse the text on each call. Nothing here locks, so calls and
 * answers must share one thread.
 */
#include "services/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"

namespace rb {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}
// The whole trimmed text has to be the number: "12abc", "12.5", "+5" and anything beyond 64 bits
// give nothing.
std::optional<int64_t> ReadLong(std::string_view s) {
  std::string t = Trim(s);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}
std::optional<double> ReadDouble(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The end pointer refuses trailing characters such as "1.5x", and the finite check refuses
  // "nan", "inf" and overflow such as "1e999".
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}
// Blank text reads as false, not as unreadable, so callers that must tell the two apart test for
// blank text themselves.
std::optional<bool> ReadBool(std::string_view s) {
  std::string t = Lower(Trim(s));
  if (t == "true" || t == "1" || t == "yes" || t == "y" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "n" || t == "off" || t.empty()) return false;
  return std::nullopt;
}
std::string NumberText(double v) {
  // Whole numbers below 1e15 are exact in a double and fit an int64_t, so 3.0 is written "3" and
  // -0.0 is written "0". Larger ones may carry an exponent, such as "1e+20", which LongValue can
  // still read through ReadDouble.
  if (std::floor(v) == v && std::fabs(v) < 1e15) return fmt::format("{}", static_cast<int64_t>(v));
  return fmt::format("{}", v);
}
// Nesting beyond this is refused: writing a value out as text recurses once per level, and
// an answer nested a few hundred thousand deep would overflow the stack.
constexpr size_t kMaxNesting = 64;

// How deep a value nests, counted without recursion (the answer comes from the network).
size_t Nesting(const nlohmann::json& v) {
  size_t deepest = 0;
  std::vector<std::pair<const nlohmann::json*, size_t>> todo{{&v, 1}};
  while (!todo.empty()) {
    // The pair is copied out before the pop, because the pushes below may reallocate the vector.
    const auto [j, depth] = todo.back();
    todo.pop_back();
    deepest = std::max(deepest, depth);
    // Stopping here caps the result at kMaxNesting + 1, so it tells that a value is too deep, not
    // how deep. A plain value counts 1 and [1] counts 2.
    if (deepest > kMaxNesting) break;
    if (j->is_structured()) {
      for (const auto& child : *j) todo.emplace_back(&child, depth + 1);
    }
  }
  return deepest;
}

const char* TypeWord(ConfigType t) {
  switch (t) {
    case ConfigType::Bool: return "a bool";
    case ConfigType::Integer: return "a whole number";
    case ConfigType::Real: return "a number";
    case ConfigType::Text: return "a text";
  }
  return "";
}
}  // namespace

bool ConfigValue::BooleanValue() const { return ReadBool(text).value_or(false); }
int64_t ConfigValue::LongValue() const {
  // Whole numbers are tried first because a double would lose digits above 2^53. Other numbers are
  // cut towards zero: "2.9" gives 2 and "-2.9" gives -2.
  if (auto v = ReadLong(text)) return *v;
  if (auto d = ReadDouble(text)) {
    // A real number beyond the 64-bit range stops at its ends (converting it is undefined).
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // INT64_MAX has no exact double, so the upper test is against 2^63 itself and includes it.
    // -2^63 is exact and still fits, so the lower test is strict.
    if (*d >= kTwoTo63) return INT64_MAX;
    if (*d < -kTwoTo63) return INT64_MIN;
    return static_cast<int64_t>(*d);
  }
  return 0;
}
double ConfigValue::DoubleValue() const { return ReadDouble(text).value_or(0.0); }

std::string ConfigDefaultText(const ConfigDefault& v) {
  // The cases follow the order of the alternatives in ConfigDefault; reordering the variant means
  // reordering these.
  switch (v.index()) {
    case 0: return std::get<bool>(v) ? "true" : "false";
    case 1: return std::to_string(std::get<int64_t>(v));
    case 2: return NumberText(std::get<double>(v));
    default: return std::get<std::string>(v);
  }
}

std::optional<std::string> NormalizeConfigText(ConfigType type, std::string_view text) {
  switch (type) {
    case ConfigType::Bool:
      // ReadBool would turn blank text into false, so it is refused first. Otherwise " YES "
      // becomes "true".
      if (Trim(text).empty()) return std::nullopt;
      if (auto b = ReadBool(text)) return std::string(*b ? "true" : "false");
      return std::nullopt;
    case ConfigType::Integer:
      if (auto v = ReadLong(text)) return std::to_string(*v);
      return std::nullopt;
    case ConfigType::Real:
      if (auto v = ReadDouble(text)) return NumberText(*v);
      return std::nullopt;
    case ConfigType::Text: return std::string(text);
  }
  return std::nullopt;
}

const char* ConfigTypeName(ConfigType type) {
  switch (type) {
    case ConfigType::Bool: return "bool";
    case ConfigType::Integer: return "integer";
    case ConfigType::Real: return "real";
    case ConfigType::Text: return "text";
  }
  return "text";
}

std::string_view DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void RemoteConfigClient::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  if (done) done(DependencyStatus::Available);  // nothing to install on a desktop
}

// Replaces both maps without calling Persist and leaves any fetched values as they are.
void RemoteConfigClient::Restore(std::map<std::string, std::string> defaults, std::map<std::string, std::string> active) {
  defaults_ = std::move(defaults);
  active_ = std::move(active);
}

void RemoteConfigClient::SetDefaults(const ConfigTable& table, std::function<void(bool, const std::string&)> done) {
  std::map<std::string, std::string> d;
  for (const auto& [k, v] : table) d[k] = ConfigDefaultText(v);
  // The table replaces the old defaults whole, so keys it lacks are dropped and a repeated key
  // keeps its last value. Persist takes no arguments, so the new map must be in place before it
  // runs.
  defaults_ = std::move(d);
  Persist();
  if (done) done(true, "");
}

// The set merges both maps into one sorted list without duplicates. Keys that were fetched but not
// activated are not in it.
std::vector<std::string> RemoteConfigClient::Keys() const {
  std::set<std::string> keys;
  for (const auto& [k, v] : defaults_) keys.insert(k);
  for (const auto& [k, v] : active_) keys.insert(k);
  return {keys.begin(), keys.end()};
}

// An active value wins even when its text is empty. A key in neither map gives empty text with
// StaticValue, which reads as false or 0.
ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
  return {};
}

std::map<std::string, ConfigValue> RemoteConfigClient::AllValues() const {
  std::map<std::string, ConfigValue> out;
  for (const auto& k : Keys()) out[k] = GetValue(k);
  return out;
}

std::optional<std::map<std::string, std::string>> RemoteConfigClient::Accept(const nlohmann::json& values) {
  if (!values.is_object()) {
    log::Error("Remote config: the answer is not a JSON object of keys and values; the last good values stay");
    return std::nullopt;
  }
  // Start from the last good values, so that a refused value keeps its last good one.
  std::map<std::string, std::string> out = fetched_.value_or(active_);
  // This is the map returned; the one above is only looked up for refused keys. If the last values
  // are a=1 and b=2 and the answer holds just a bad a, the result is a=1 and b is gone, so after
  // Activate b falls back to its default.
  std::map<std::string, std::string> fresh;
  for (const auto& [key, v] : values.items()) {
    auto known = schema_.find(key);
    std::optional<std::string> text;
    // Checked before any dump() below, since dump() is the recursive step, and the error message
    // for a wrong type uses it too.
    if (v.is_structured() && Nesting(v) > kMaxNesting) {
      log::Error("Remote config: \"{}\" nests deeper than {} levels; it is refused", key, kMaxNesting);
      if (auto last = out.find(key); last != out.end()) fresh[key] = last->second;
      continue;
    }
    // Without a known type any value is taken: arrays and objects stay as JSON text, while null
    // leaves text unset and the key is dropped.
    if (known == schema_.end()) {
      if (v.is_string()) text = v.get<std::string>();
      else if (v.is_boolean()) text = v.get<bool>() ? "true" : "false";
      else if (v.is_number_integer()) text = std::to_string(v.get<int64_t>());
      else if (v.is_number()) text = NumberText(v.get<double>());
      else if (!v.is_null()) text = v.dump();
    } else {
      switch (known->second) {
        case ConfigType::Bool:
          // JSON numbers are refused for a bool, so 1 fails while the string "1" passes. A blank
          // string is refused although ReadBool takes it as false.
          if (v.is_boolean()) text = v.get<bool>() ? "true" : "false";
          else if (v.is_string() && ReadBool(v.get<std::string>()) && !Trim(v.get<std::string>()).empty())
            text = *ReadBool(v.get<std::string>()) ? "true" : "false";
          break;
        case ConfigType::Integer:
          // 3.0 is accepted as "3" and 3.5 is refused. In a string only whole digits pass, so
          // "3.0" is refused.
          if (v.is_number_integer()) text = std::to_string(v.get<int64_t>());
          else if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()) text = NumberText(v.get<double>());
          else if (v.is_string() && ReadLong(v.get<std::string>())) text = std::to_string(*ReadLong(v.get<std::string>()));
          break;
        case ConfigType::Real:
          if (v.is_number()) text = NumberText(v.get<double>());
          else if (v.is_string() && ReadDouble(v.get<std::string>())) text = NumberText(*ReadDouble(v.get<std::string>()));
          break;
        case ConfigType::Text:
          if (v.is_string()) text = v.get<std::string>();
          else if (v.is_number() || v.is_boolean()) text = v.is_boolean() ? (v.get<bool>() ? "true" : "false") : v.dump();
          break;
      }
      // A null for a known key also ends up here, so unlike an unknown key it keeps its last good
      // value.
      if (!text) {
        log::Error("Remote config: \"{}\" should be {}, got {}; its last good value stays", log::Clip(key),
                   TypeWord(known->second), log::Clip(v.dump()));
        if (auto last = out.find(key); last != out.end()) fresh[key] = last->second;
        continue;
      }
    }
    if (text) fresh[key] = *text;
  }
  return fresh;
}

void RemoteConfigClient::Fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) {
  const DateTime now = device::UtcNow();
  if (fetching_) {
    // One transfer at a time: this caller gets the one in flight.
    if (done) waiting_.push_back(std::move(done));
    return;
  }
  // Tested before the throttle, so a recent enough answer still completes during a throttled
  // period. With an expiry of 3600, a fetch 600 seconds old is reused; 0 skips this.
  if (cacheExpirySeconds > 0 && fetched_ && (now - fetchTime_).TotalSeconds() < cacheExpirySeconds) {
    lastStatus_ = LastFetchStatus::Success;
    if (done) done(FetchOutcome::Completed);
    return;
  }
  if (now < throttledUntil_) {
    lastStatus_ = LastFetchStatus::Failure;
    lastReason_ = FetchFailureReason::Throttled;
    lastError_ = "throttled";
    if (done) done(FetchOutcome::Faulted);
    return;
  }
  // The flag and the waiting caller are set before StartFetch because a subclass may answer inside
  // that call, as MemoryRemoteConfigClient does when it is not holding. The lambda keeps a plain
  // this, so the client must outlive the transfer.
  fetching_ = true;
  lastStatus_ = LastFetchStatus::Pending;
  if (done) waiting_.push_back(std::move(done));
  StartFetch([this](FetchAnswer a) {
    // Cleared before the callers run, so one that fetches again from its callback starts a new
    // transfer instead of joining this finished one.
    fetching_ = false;
    FetchOutcome outcome = FetchOutcome::Faulted;
    lastStatus_ = LastFetchStatus::Failure;
    if (a.kind == FetchAnswer::Kind::Throttled) {
      lastReason_ = FetchFailureReason::Throttled;
      lastError_ = "throttled";
      throttledUntil_ = device::UtcNow().AddSeconds(a.retryAfterSeconds > 0 ? a.retryAfterSeconds : 60);
    } else if (a.kind == FetchAnswer::Kind::Error) {
      lastReason_ = FetchFailureReason::Error;
      lastError_ = a.message;
    } else if (auto values = Accept(a.values)) {
      // fetched_ changes only on an accepted answer; every failure leaves the last good values in
      // place.
      fetched_ = std::move(*values);
      fetchedNotActive_ = true;
      fetchTime_ = device::UtcNow();
      lastStatus_ = LastFetchStatus::Success;
      outcome = FetchOutcome::Completed;
    } else {
      lastReason_ = FetchFailureReason::Error;
      lastError_ = "the answer is not a JSON object";
    }
    std::vector<std::function<void(FetchOutcome)>> callers;
    // The list is emptied before the calls because a callback may call Fetch, which pushes onto
    // waiting_ during the loop.
    callers.swap(waiting_);
    for (auto& c : callers) c(outcome);
  });
}

void RemoteConfigClient::Activate(std::function<void(bool)> done) {
  bool changed = false;
  if (fetched_ && fetchedNotActive_) {
    changed = *fetched_ != active_;
    // Copied, not moved: fetched_ still serves the expiry check, the next Accept and the
    // comparison in Poll. Clearing the flag makes a second Activate report no change.
    active_ = *fetched_;
    fetchedNotActive_ = false;
    Persist();
  }
  if (done) done(changed);
}

void RemoteConfigClient::SetRealtimeListener(std::function<void(const ConfigUpdate&)> listener) {
  listener_ = std::move(listener);
  nextPoll_ = device::RealTimeSinceStartup() + pollSeconds;
}

void RemoteConfigClient::Update() {
  if (!listener_ || polling_ || fetching_) return;
  if (device::RealTimeSinceStartup() < nextPoll_) return;
  Poll();
}

void RemoteConfigClient::Poll() {
  polling_ = true;
  // Copied because Fetch replaces fetched_. Comparing with the last fetched values, not the active
  // ones, means a change from 5 to 6 is reported once, even if nobody activates it before the next
  // poll.
  const std::map<std::string, std::string> before = fetched_.value_or(active_);
  Fetch(0, [this, before](FetchOutcome outcome) {
    polling_ = false;
    // The wait counts from the answer, not from the request, so a slow server does not bring polls
    // closer together.
    nextPoll_ = device::RealTimeSinceStartup() + pollSeconds;
    if (!listener_) return;
    if (outcome != FetchOutcome::Completed) {
      // Only the first failure in a row is reported; a success re-arms it.
      if (!pollFailing_) listener_({{}, lastError_.empty() ? std::string("fetch failed") : lastError_});
      pollFailing_ = true;
      return;
    }
    pollFailing_ = false;
    ConfigUpdate u;
    // Completed is reported only when fetched_ holds a value, so it can be read here without a
    // check.
    const auto& after = *fetched_;
    for (const auto& [k, v] : after) {
      auto it = before.find(k);
      if (it == before.end() || it->second != v) u.updatedKeys.push_back(k);
    }
    // A key missing from the new answer counts as updated too, since activating removes its remote
    // value.
    for (const auto& [k, v] : before) {
      if (!after.count(k)) u.updatedKeys.push_back(k);
    }
    if (!u.updatedKeys.empty()) listener_(u);
  });
}

void MemoryRemoteConfigClient::StartFetch(std::function<void(FetchAnswer)> done) {
  FetchAnswer a;
  if (!answers.empty()) {
    // With two answers, fetches 0, 1, 2 get answers 0, 1, 1.
    size_t i = std::min(static_cast<size_t>(fetches), answers.size() - 1);
    a = answers[i];
  } else {
    a.kind = FetchAnswer::Kind::Error;
    a.message = "no answer scripted";
  }
  // Counted before done runs, so a fetch started from inside it gets the next answer.
  ++fetches;
  if (hold) {
    held_.push_back([done = std::move(done), a]() mutable { done(a); });
    return;
  }
  done(a);
}

void MemoryRemoteConfigClient::Release() {
  // Cleared first so fetches started by these callbacks are answered at once; the swap keeps held_
  // unchanged during the loop.
  hold = false;
  std::vector<std::function<void()>> h;
  h.swap(held_);
  for (auto& f : h) f();
}

}  // namespace rb
