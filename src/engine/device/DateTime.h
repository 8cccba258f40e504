// Calendar dates and durations as the game's clock and its stored texts use them: 100 ns
// ticks (seven fractional digits, like the analytics time stamps), the proleptic Gregorian
// calendar from year 1 to 9999, and no time zone attached (a value is UTC or local by
// agreement of whoever holds it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
  static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
  static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  static TimeSpan FromSeconds(double s);
  static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
  // The smallest representable duration (what failed duration reads answer).
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  constexpr int64_t Ticks() const { return ticks_; }
  // Components, truncated toward zero (so negative spans have negative components).
  int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }
  double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  TimeSpan& operator+=(TimeSpan o) { ticks_ += o.ticks_; return *this; }
  TimeSpan& operator-=(TimeSpan o) { ticks_ -= o.ticks_; return *this; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  constexpr DateTime() = default;  // 0001-01-01 00:00:00
  static constexpr DateTime FromTicks(int64_t ticksSinceYear1) { return DateTime(ticksSinceYear1); }
  // Out-of-range parts give nothing.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                           int64_t subSecondTicks = 0);
  // Same, for parts known to be valid (tests, constants); invalid parts give year 1.
  static DateTime Civil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime FromUnixMilliseconds(int64_t ms);
  static DateTime FromUnixTicks(int64_t ticksSince1970);
  int64_t ToUnixMilliseconds() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  constexpr int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }
  int64_t SubSecondTicks() const { return ticks_ % TimeSpan::kTicksPerSecond; }
  DayOfWeek GetDayOfWeek() const;
  // Midnight of the same day.
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
  // Cut to whole seconds.
  DateTime WholeSeconds() const { return DateTime(ticks_ - SubSecondTicks()); }

  DateTime AddTicks(int64_t t) const { return DateTime(ticks_ + t); }
  DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
  DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
  DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
  DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }

  DateTime operator+(TimeSpan s) const { return DateTime(ticks_ + s.Ticks()); }
  DateTime operator-(TimeSpan s) const { return DateTime(ticks_ - s.Ticks()); }
  TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(int64_t t) : ticks_(t) {}
  void Parts(int& y, int& m, int& d) const;
  int64_t ticks_ = 0;
};

// Custom date patterns in the invariant culture: d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// h hh H HH, m mm, s ss, f..fffffff, F..FFFFFFF, t tt, z zz zzz, '/' ':' and literals
// ('quoted', "quoted", \escaped, %single). `offsetMinutes` is what z writes.
std::string FormatDateTime(const DateTime& t, std::string_view pattern, int offsetMinutes = 0);
// Reads `text` with exactly `pattern` (z is not supported); nothing when it does not match.
std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern);

// Custom duration patterns: d..dddddddd, h hh, m mm, s ss, f.., F.., literals as above.
// Components are written without sign.
std::string FormatTimeSpan(TimeSpan span, std::string_view pattern);

// "2024-01-31T20:15:00.1234567Z" (the round-trip form with seven fractional digits).
std::string FormatIso8601Utc(const DateTime& utc);
// An HTTP "date" header (IMF-fixdate, and the obsolete RFC 850 and asctime forms), as UTC.
std::optional<DateTime> ParseHttpDate(std::string_view text);
// "+07:00", "-03:30", "+00:00".
std::string FormatUtcOffset(int offsetMinutes);

}  // namespace rb
