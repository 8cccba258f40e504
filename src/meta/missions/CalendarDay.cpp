/*
 * Reads the current day from the game's or the device's clock and turns days into stored text and
 * back. StoredDay joins the pieces: it fetches the text, has ParseDayText check it, then measures
 * the result against Today, so its answer depends on the clock at the moment of the call. A caller
 * gets a plausible day or 1 January 1970 rather than an error.
 */
#include "meta/missions/CalendarDay.h"

#include <charconv>
#include <vector>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/store/PersistentStore.h"
#include "meta/time/TimeService.h"

namespace rb::calendar {

DateTime Now() {
  if (const TimeService* t = TimeService::gInstance()) return t->GetCurrentTime(false);
  return device::LocalNow();
}

DateTime Today() { return Now().Date(); }

std::string DayText(const DateTime& day) { return fmt::format("{}:{}:{}", day.Day(), day.Month(), day.Year()); }

std::optional<DateTime> ParseDayText(std::string_view text) {
  std::vector<int> parts;
  size_t start = 0;
  // The <= lets a trailing colon yield one last empty piece, so "7:3:" and an empty text are both
  // refused.
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    int v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size()) return std::nullopt;
    parts.push_back(v);
    start = end + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  // The text puts the day first but FromCivil takes the year first: "7:3:2024" is passed on as
  // 2024, 3, 7.
  return DateTime::FromCivil(parts[2], parts[1], parts[0]);
}

DateTime StoredDay(std::string_view key) {
  static const DateTime kDefault = DateTime::Civil(1970, 1, 1);
  const std::string text = PersistentStore::Current().GetString(key, "1:1:1970");
  const std::optional<DateTime> d = ParseDayText(text);
  if (!d) {
    log::Warn("\"{}\" holds \"{}\", not a day:month:year date; reading 1:1:1970", key, log::Clip(text));
    return kDefault;
  }
  // A day far ahead of the clock (one wrong network date, a damaged profile) would hold
  // the daily cycle back until that day comes.
  if (*d > Today().AddDays(kMostDaysAhead)) {
    log::Warn("\"{}\" holds {}, more than {:g} days ahead of today; reading 1:1:1970 so that today starts anew", key,
              text, kMostDaysAhead);
    return kDefault;
  }
  // The limit itself still counts as valid: with today at 7:3:2024, a stored 9:3:2024 is returned
  // and 10:3:2024 is not.
  return *d;
}

}  // namespace rb::calendar
