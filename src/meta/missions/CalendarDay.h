// The calendar days of the meta game: today by the game's clock, and the "d:m:yyyy" texts
// the daily missions and the daily reward store their last day in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/device/DateTime.h"

namespace rb::calendar {

// Local time now: the network-anchored game clock when it runs, else the device's clock.
DateTime Now();
// Midnight of Now().
DateTime Today();
// "7:3:2024": day, month and year without leading zeros.
std::string DayText(const DateTime& day);
// The midnight of a "d:m:yyyy" text; nothing when it does not name a real date.
std::optional<DateTime> ParseDayText(std::string_view text);
// The stored day under `key` (default "1:1:1970"); a damaged text, or a day more than
// kMostDaysAhead after today, is logged and reads as the default, so the next check treats
// today as new and writes a good one.
DateTime StoredDay(std::string_view key);
inline constexpr double kMostDaysAhead = 2;

}  // namespace rb::calendar
