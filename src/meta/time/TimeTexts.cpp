/*
 * Turns durations into short display texts, either as a clock reading or as an age in its one or
 * two largest units.
 */
#include "meta/time/TimeTexts.h"

#include <cmath>

#include "core/Numbers.h"

namespace rb {

std::string hhh_mm_ss(double seconds) {
  const int64_t total = static_cast<int64_t>(std::nearbyint(seconds));  // the default rounding: half to even
  // Example: 3725 gives s = 5, m = 62 % 60 = 2 and h = 3600 / 3600 = 1, shown as "1:02:05".
  const int64_t s = total % 60;
  const int64_t m = ((total - s) / 60) % 60;
  const int64_t h = (total - s - 60 * m) / 3600;
  if (h > 0) return FormatText("{2}:{1:00}:{0:00}", {s, m, h});
  return FormatNumber(static_cast<double>(m), "00") + ":" + FormatNumber(static_cast<double>(s), "00");
}

std::string TimeAgoText(TimeSpan d) {
  if (d.TotalSeconds() < 60) return FormatText("{0} sec ago", {d.Seconds()});
  if (d.TotalMinutes() < 60) return FormatText("{0} min {1} sec ago", {d.Minutes(), d.Seconds()});
  if (d.TotalHours() < 24) return FormatText("{0} h {1} min ago", {d.Hours(), d.Minutes()});
  return FormatText("{0} d {1} h ago", {d.Days(), d.Hours()});
}

}  // namespace rb
