#include "meta/missions/MissionNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Log.h"
#include "core/Numbers.h"
#include "engine/store/PersistentStore.h"

namespace rb::missionnumbers {

namespace {

// Damaged texts already reported, by key: the screens read progress every refresh and one
// report per damage is enough.
std::unordered_map<std::string, std::string>& Reported() {
  static std::unordered_map<std::string, std::string> m;
  return m;
}

}  // namespace

int64_t TruncateToInt64(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720e18f) return INT64_MAX;
  if (v <= -9.2233720e18f) return INT64_MIN;
  return static_cast<int64_t>(v);
}

int64_t AddSaturated(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int64_t ReadProgress(std::string_view key) {
  const PersistentStore& s = PersistentStore::Current();
  if (!s.HasKey(key)) return 0;
  // A text never holds a NUL byte here, so it marks "the key holds another kind".
  static constexpr std::string_view kNotText{"\0", 1};
  const std::string text = s.GetString(key, kNotText);
  if (text == kNotText) {
    const int asInt = s.GetInt(key, INT_MIN);
    if (asInt != INT_MIN) return asInt;
  } else if (auto v = ParseInt64(text)) {
    return *v;
  }
  std::string& last = Reported()[std::string(key)];
  if (last != text) {
    last = text;
    log::Error("Profile key \"{}\" holds {}, not a whole number; reading 0", key,
               text == kNotText ? std::string("a value of another kind") : "\"" + log::Clip(text) + "\"");
  }
  return 0;
}

void WriteProgress(std::string_view key, int64_t value) {
  PersistentStore::Current().SetString(key, std::to_string(value));
  Reported().erase(std::string(key));
}

}  // namespace rb::missionnumbers
