/*
 * Looks numbers up in the profile store, or takes fetched ones, and holds them to a row's range.
 * ReadInt and ReadFloat check the stored kind first and then let Settle choose the value to use;
 * Accept runs Settle only as a test. Bad values from all three pass through one shared set of
 * reports. The store is only read here.
 */
#include "progression/StoredNumbers.h"

#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"

namespace rb::stored {

namespace {

// Which bad values were reported already: screens and the fight read some numbers every
// frame, and one line per key and value is enough.
bool FirstReport(std::string_view key, const std::string& what) {
  static std::set<std::string, std::less<>> seen;
  // The zero byte keeps key and value apart: "a" with "bc" and "ab" with "c" stay two entries.
  std::string id = std::string(key) + '\0' + what;
  return seen.insert(std::move(id)).second;
}

std::string Describe(double v) { return fmt::format("{:.9g}", v); }

// The value the row gives `v`, and whether it had to change it.
double Settle(const Range& r, double v, bool* changed) {
  *changed = true;
  // Must come before the comparisons: NaN fails both of them and would be returned as valid.
  if (!std::isfinite(v)) return r.def;
  if (v < r.lo) return r.outside == Outside::Nearest ? r.lo : r.def;
  // A player level of 400 reads as 300, the nearest end, while a style of 7 reads as its default,
  // 0.
  if (v > r.hi) return r.outside == Outside::Nearest ? r.hi : r.def;
  *changed = false;
  return v;
}

void Report(std::string_view where, std::string_view key, const Range& r, const std::string& what, double reads) {
  if (!FirstReport(key, what)) return;
  log::Warn("{} \"{}\" holds {}, outside {} to {}; reading {}", where, key, what, Describe(r.lo), Describe(r.hi),
            Describe(reads));
}

// A stored value of the wrong kind, as the log line shows it.
std::string KindText(const store::PrefValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return "the text \"" + log::Clip(*s) + "\"";
  if (const float* f = std::get_if<float>(&v)) return "the fraction " + Describe(*f);
  return "the whole number " + std::to_string(std::get<int>(v));
}

}  // namespace

int ReadInt(const Range& r, std::string_view key) {
  // A row whose key contains '*' needs the full key from the caller, or the pattern itself would
  // be looked up.
  if (key.empty()) key = r.key;
  const store::PrefValue* v = PersistentStore::Current().Find(key);
  if (!v) return static_cast<int>(r.def);
  const int* i = std::get_if<int>(v);
  if (!i) {
    if (FirstReport(key, KindText(*v))) {
      log::Warn("Profile key \"{}\" holds {}, not a whole number; reading {}", key, KindText(*v), Describe(r.def));
    }
    return static_cast<int>(r.def);
  }
  bool changed = false;
  const double settled = Settle(r, *i, &changed);
  if (changed) Report("Profile key", key, r, std::to_string(*i), settled);
  return static_cast<int>(settled);
}

float ReadFloat(const Range& r, std::string_view key) {
  if (key.empty()) key = r.key;
  const store::PrefValue* v = PersistentStore::Current().Find(key);
  if (!v) return static_cast<float>(r.def);
  // An int is not converted: a whole 2 stored under "BulletMultiply" reads as the default, 1.
  const float* f = std::get_if<float>(v);
  if (!f) {
    if (FirstReport(key, KindText(*v))) {
      log::Warn("Profile key \"{}\" holds {}, not a fraction; reading {}", key, KindText(*v), Describe(r.def));
    }
    return static_cast<float>(r.def);
  }
  bool changed = false;
  const double settled = Settle(r, *f, &changed);
  if (changed) Report("Profile key", key, r, Describe(*f), settled);
  return static_cast<float>(settled);
}

std::optional<double> Accept(const Range& r, double value, std::string_view key) {
  if (key.empty()) key = r.key;
  bool changed = false;
  Settle(r, value, &changed);
  // The settled replacement is dropped: a fetched multiplier of 0 gives nothing, not the row's
  // default of 1.
  if (!changed) return value;
  if (FirstReport(key, Describe(value))) {
    log::Warn("Remote configuration key \"{}\" is {}, outside {} to {}; keeping the value the game had", key,
              Describe(value), Describe(r.lo), Describe(r.hi));
  }
  return std::nullopt;
}

}  // namespace rb::stored
