/*
 * Converts between a count of ticks since 0001-01-01, civil dates and text. Dates pass through a
 * day number relative to 1970, which kDaysTo1970 shifts to the tick epoch and back. Formatting and
 * exact parsing share one tokenizer: it cuts a pattern into letter runs and literals and hands
 * them in order to a callback, which appends text or consumes it. The parser collects its fields
 * first and settles the 12-hour clock and the ranges at the end, because a pattern may name its
 * parts in any order.
 */
#include "engine/device/DateTime.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace rb {

namespace {

constexpr int64_t kDaysTo1970 = 719162;  // 0001-01-01 .. 1970-01-01
constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
// Indexed by DayOfWeek, so Sunday must stay at 0: tick day 0 gives (0 + 1) % 7 = 1, Monday.
constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end, where it shifts no other month.
  y -= m <= 2;
  // An era is 400 years, after which the calendar repeats. The adjustment for negative years makes
  // the division round down, which keeps yoe in 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. The formula yields the uneven month starts without a
  // table: March 0, April (153 + 2) / 5 = 31, January (1530 + 2) / 5 = 306.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in an era, 719468 the days from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 itself: era 4, doe 135080, 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and March-based years; a change to one needs
// the matching change in the other.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives (146096
  // - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the calendar year they were moved out of.
  y = static_cast<int>(yy + (m <= 2));
}

// One run of a pattern: a letter repeated `count` times, or a literal text.
struct Token {
  char letter = 0;  // 0 for a literal
  int count = 0;
  std::string literal;
};

// Splits a custom pattern the way the invariant culture reads it.
template <typename F>
void Tokenize(std::string_view p, const char* letters, F&& emit) {
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '\\') {
      Token t;
      // A backslash at the very end emits an empty literal; the step of two then passes the end
      // and stops the loop.
      if (i + 1 < p.size()) t.literal = std::string(1, p[i + 1]);
      emit(t);
      i += 2;
    } else if (c == '\'' || c == '"') {
      size_t end = p.find(c, i + 1);
      Token t;
      // A quote that is never closed takes the rest of the pattern as its text.
      t.literal = std::string(p.substr(i + 1, (end == std::string_view::npos ? p.size() : end) - i - 1));
      emit(t);
      i = end == std::string_view::npos ? p.size() : end + 1;
    } else if (c == '%') {
      ++i;  // the next letter stands alone
    } else if (std::string_view(letters).find(c) != std::string_view::npos) {
      // Each caller passes the letters it understands; any other character falls through to the
      // last branch and stands for itself.
      size_t j = i;
      while (j < p.size() && p[j] == c) ++j;
      Token t;
      t.letter = c;
      t.count = static_cast<int>(j - i);
      emit(t);
      i = j;
    } else {
      Token t;
      t.literal = std::string(1, c);
      emit(t);
      ++i;
    }
  }
}

// The width is a minimum: 5 at width 2 gives 05, while 2024 at width 3 stays 2024.
std::string Pad(int64_t v, int width) { return fmt::format("{:0{}}", v, width); }

// Cuts the digits off rather than rounding, so a time never shows as later than it is. 1230000
// ticks at 5 digits give 12300, or 123 when trimmed.
std::string Fraction(int64_t subTicks, int digits, bool trim) {
  std::string s = Pad(subTicks, 7).substr(0, static_cast<size_t>(std::min(digits, 7)));
  if (trim) {
    while (!s.empty() && s.back() == '0') s.pop_back();
  }
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Reads between minDigits and maxDigits digits. A pattern with a long run of one letter
// ("yyyyyyyyyyyyyyyyyyyy") asks for more digits than 64 bits hold: at most 18 are read.
bool ReadNumber(std::string_view s, size_t& pos, int minDigits, int maxDigits, int64_t& out) {
  maxDigits = std::min(maxDigits, 18);
  size_t start = pos;
  int64_t v = 0;
  while (pos < s.size() && pos - start < static_cast<size_t>(maxDigits) && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  // On failure `out` keeps its value but `pos` may already have moved, so a caller must give up
  // rather than try again from there.
  if (pos - start < static_cast<size_t>(minDigits)) return false;
  out = v;
  return true;
}

// Reads one of the names (full or first three letters), case-insensitively; index or -1.
template <size_t N>
int ReadName(std::string_view s, size_t& pos, const std::array<const char*, N>& names, bool full) {
  for (size_t i = 0; i < N; ++i) {
    std::string_view n = names[i];
    if (!full) n = n.substr(0, 3);
    // Needs pos <= s.size(), or the unsigned subtraction wraps. `pos` moves only on a match.
    if (s.size() - pos >= n.size() && EqualsIgnoreCase(s.substr(pos, n.size()), n)) {
      pos += n.size();
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
  double t = std::round(s * static_cast<double>(kTicksPerSecond));
  // Written as a negated comparison so that NaN, which fails every comparison, ends here too. The
  // limits lie just inside the 64-bit range, which keeps the cast below defined.
  if (!(t > -9.2e18)) return TimeSpan(INT64_MIN);
  if (!(t < 9.2e18)) return TimeSpan(INT64_MAX);
  return TimeSpan(static_cast<int64_t>(t));
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int kLen[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kLen[m - 1];
}

std::optional<DateTime> DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s, int64_t sub) {
  // The year and month tests come before the day's, which depends on them: 29 February passes in
  // 2000 and fails in 1900.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return std::nullopt;
  if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || sub < 0 || sub >= TimeSpan::kTicksPerSecond) {
    return std::nullopt;
  }
  int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kDaysTo1970;
  return DateTime(days * TimeSpan::kTicksPerDay + h * TimeSpan::kTicksPerHour + mi * TimeSpan::kTicksPerMinute +
                  s * TimeSpan::kTicksPerSecond + sub);
}

// An impossible date gives a default DateTime instead of an error; use FromCivil where the
// difference matters.
DateTime DateTime::Civil(int y, int mo, int d, int h, int mi, int s) { return FromCivil(y, mo, d, h, mi, s).value_or(DateTime()); }

DateTime DateTime::FromUnixTicks(int64_t t) {
  int64_t ticks = t + kDaysTo1970 * TimeSpan::kTicksPerDay;
  // Out-of-range moments stick to the first or last tick of years 1 to 9999, the same years
  // FromCivil accepts.
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  return DateTime(ticks);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) { return FromUnixTicks(ms * TimeSpan::kTicksPerMillisecond); }

// The division drops part milliseconds toward zero, so one tick before 1970 gives 0 and not -1.
int64_t DateTime::ToUnixMilliseconds() const {
  return (ticks_ - kDaysTo1970 * TimeSpan::kTicksPerDay) / TimeSpan::kTicksPerMillisecond;
}

void DateTime::Parts(int& y, int& m, int& d) const {
  CivilFromDays(ticks_ / TimeSpan::kTicksPerDay - kDaysTo1970, y, m, d);
}
int DateTime::Year() const { int y, m, d; Parts(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Parts(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Parts(y, m, d); return d; }

DayOfWeek DateTime::GetDayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}

std::string FormatDateTime(const DateTime& t, std::string_view pattern, int offsetMinutes) {
  std::string out;
  int y = t.Year(), mo = t.Month(), d = t.Day();
  // Letters are case-sensitive: M is the month and m the minute, H the 24-hour clock and h the
  // 12-hour one.
  Tokenize(pattern, "dMyhHmsfFtzK", [&](const Token& k) {
    if (!k.letter) {
      out += k.literal;
      return;
    }
    int n = k.count;
    switch (k.letter) {
      case 'd':
        if (n <= 2) out += Pad(d, n);
        else out += n == 3 ? std::string(kDays[static_cast<int>(t.GetDayOfWeek())]).substr(0, 3)
                           : std::string(kDays[static_cast<int>(t.GetDayOfWeek())]);
        break;
      case 'M':
        if (n <= 2) out += Pad(mo, n);
        else out += n == 3 ? std::string(kMonths[mo - 1]).substr(0, 3) : std::string(kMonths[mo - 1]);
        break;
      // One or two letters write the year within its century, 2005 as 5 or 05; longer runs write
      // all of it, padded to the run's length.
      case 'y': out += n <= 2 ? Pad(y % 100, n) : Pad(y, n); break;
      // Midnight and noon both show as 12, and 13 as 1.
      case 'h': out += Pad(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min(n, 2)); break;
      case 'H': out += Pad(t.Hour(), std::min(n, 2)); break;
      case 'm': out += Pad(t.Minute(), std::min(n, 2)); break;
      case 's': out += Pad(t.Second(), std::min(n, 2)); break;
      case 'f': out += Fraction(t.SubSecondTicks(), n, false); break;
      case 'F': out += Fraction(t.SubSecondTicks(), n, true); break;
      case 't': out += n == 1 ? (t.Hour() < 12 ? "A" : "P") : (t.Hour() < 12 ? "AM" : "PM"); break;
      case 'z':
      case 'K': {
        int a = std::abs(offsetMinutes);
        // The sign is taken before dividing, since -30 / 60 is 0 and would lose it: -30 minutes
        // must read -00:30. An offset of -330 gives -5 for z, -05 for zz and -05:30 for zzz or K.
        std::string sign = offsetMinutes < 0 ? "-" : "+";
        if (k.letter == 'z' && n == 1) out += sign + std::to_string(a / 60);
        else if (k.letter == 'z' && n == 2) out += sign + Pad(a / 60, 2);
        else out += sign + Pad(a / 60, 2) + ":" + Pad(a % 60, 2);
        break;
      }
    }
  });
  return out;
}

std::optional<DateTime> ParseDateTimeExact(std::string_view text, std::string_view pattern) {
  // Parts the pattern does not mention keep these values, so a time alone lands on 0001-01-01.
  int64_t y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0, sub = 0;
  int pm = -1;  // -1 no designator, 0 AM, 1 PM
  bool twelveHour = false, ok = true;
  size_t pos = 0;
  Tokenize(pattern, "dMyhHmsfFtz", [&](const Token& k) {
    // Tokenize cannot be stopped from here, so the remaining tokens are ignored after a failure.
    // This also matters for `pos`: a mismatched literal may have pushed it past the end of the
    // text, where substr would throw.
    if (!ok) return;
    if (!k.letter) {
      if (text.substr(pos, k.literal.size()) != k.literal) ok = false;
      pos += k.literal.size();
      return;
    }
    int n = k.count;
    int64_t v = 0;
    switch (k.letter) {
      case 'd':
        // The run's length is the least number of digits: d takes 6 or 06, dd only 06.
        if (n <= 2) { ok = ReadNumber(text, pos, n, 2, d); }
        else ok = ReadName(text, pos, kDays, n > 3) >= 0;  // the weekday is not checked against the date
        break;
      case 'M':
        if (n <= 2) { ok = ReadNumber(text, pos, n, 2, mo); }
        else {
          int i = ReadName(text, pos, kMonths, n > 3);
          ok = i >= 0;
          mo = i + 1;
        }
        break;
      case 'y':
        if (n <= 2) {
          ok = ReadNumber(text, pos, n, 2, v);
          // 94 becomes 2094 and then 1994; 49 stays 2049.
          y = 2000 + v;
          if (y > 2049) y -= 100;  // the invariant culture's two-digit year window
        } else {
          ok = ReadNumber(text, pos, n, std::max(n, 4), y);
        }
        break;
      case 'h': twelveHour = true; ok = ReadNumber(text, pos, n == 1 ? 1 : 2, 2, h); break;
      case 'H': ok = ReadNumber(text, pos, n == 1 ? 1 : 2, 2, h); break;
      case 'm': ok = ReadNumber(text, pos, n == 1 ? 1 : 2, 2, mi); break;
      case 's': ok = ReadNumber(text, pos, n == 1 ? 1 : 2, 2, s); break;
      case 'f':
      case 'F': {
        if (n > 7) { ok = false; break; }
        size_t start = pos;
        // F accepts fewer digits than its run, even none, which leaves v at 0; f needs exactly its
        // count.
        ok = ReadNumber(text, pos, k.letter == 'f' ? n : 0, n, v);
        int read = static_cast<int>(pos - start);
        // Scales what was read to seven digits, the unit of ticks: "123" becomes 1230000.
        for (int i = read; i < 7; ++i) v *= 10;
        sub = v;
        break;
      }
      case 't': {
        std::string_view rest = text.substr(pos);
        if (n == 1 && !rest.empty() && (rest[0] == 'A' || rest[0] == 'P' || rest[0] == 'a' || rest[0] == 'p')) {
          pm = (rest[0] == 'P' || rest[0] == 'p');
          pos += 1;
        } else if (rest.size() >= 2 && (EqualsIgnoreCase(rest.substr(0, 2), "AM") || EqualsIgnoreCase(rest.substr(0, 2), "PM"))) {
          pm = EqualsIgnoreCase(rest.substr(0, 2), "PM");
          pos += 2;
        } else {
          ok = false;
        }
        break;
      }
      default: ok = false;  // offsets are not read back
    }
  });
  // Text left over after the pattern is an error too.
  if (!ok || pos != text.size()) return std::nullopt;
  // Done after the whole pattern, because the designator may stand before or after the hour. 12 AM
  // becomes 0, 12 PM stays 12, 1 PM becomes 13; without a designator the hour stays as read.
  if (twelveHour) {
    if (h < 1 || h > 12) return std::nullopt;
    if (pm == 1 && h != 12) h += 12;
    if (pm == 0 && h == 12) h = 0;
  }
  // The upper limits are tested on 64-bit values, because a long digit run could turn into a
  // plausible number when narrowed to int. Zeros and short months are left to FromCivil.
  if (y > 9999 || mo > 12 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return DateTime::FromCivil(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                             static_cast<int>(mi), static_cast<int>(s), sub);
}

std::string FormatTimeSpan(TimeSpan span, std::string_view pattern) {
  int64_t ticks = span.Ticks();
  // The magnitude alone is formatted; a caller who wants a minus sign writes it. Adding 1 before
  // negating keeps INT64_MIN from overflowing, as its magnitude exists only in the unsigned type.
  uint64_t a = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
  const uint64_t days = a / TimeSpan::kTicksPerDay;
  // Hours are what remains after whole days, so 25 hours give 1 day and 1 hour, and a pattern
  // without d shows just the 1.
  const int hours = static_cast<int>((a / TimeSpan::kTicksPerHour) % 24);
  const int minutes = static_cast<int>((a / TimeSpan::kTicksPerMinute) % 60);
  const int seconds = static_cast<int>((a / TimeSpan::kTicksPerSecond) % 60);
  const int64_t sub = static_cast<int64_t>(a % TimeSpan::kTicksPerSecond);
  std::string out;
  Tokenize(pattern, "dhmsfF", [&](const Token& k) {
    if (!k.letter) {
      out += k.literal;
      return;
    }
    switch (k.letter) {
      case 'd': out += fmt::format("{:0{}}", days, std::min(k.count, 8)); break;
      case 'h': out += Pad(hours, std::min(k.count, 2)); break;
      case 'm': out += Pad(minutes, std::min(k.count, 2)); break;
      case 's': out += Pad(seconds, std::min(k.count, 2)); break;
      case 'f': out += Fraction(sub, k.count, false); break;
      case 'F': out += Fraction(sub, k.count, true); break;
    }
  });
  return out;
}

// Only labels the time as UTC and converts nothing, so the caller must pass UTC. Seven digits keep
// every tick.
std::string FormatIso8601Utc(const DateTime& utc) { return FormatDateTime(utc, "yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'"); }

// Tries each layout in turn and returns the first that fits the whole text. The zone names are
// quoted because a bare M would be read as a month.
std::optional<DateTime> ParseHttpDate(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT" (a one-digit day is tolerated).
  if (auto t = ParseDateTimeExact(text, "ddd, d MMM yyyy HH:mm:ss 'GMT'")) return t;
  if (auto t = ParseDateTimeExact(text, "ddd, d MMM yyyy HH:mm:ss 'UTC'")) return t;
  // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT".
  if (auto t = ParseDateTimeExact(text, "dddd, dd-MMM-yy HH:mm:ss 'GMT'")) return t;
  // asctime: "Sun Nov  6 08:49:37 1994".
  if (auto t = ParseDateTimeExact(text, "ddd MMM  d HH:mm:ss yyyy")) return t;
  // The layout above has two spaces and so fits one-digit days padded with a space; days from 10
  // on have a single space and need this one.
  if (auto t = ParseDateTimeExact(text, "ddd MMM dd HH:mm:ss yyyy")) return t;
  return std::nullopt;
}

std::string FormatUtcOffset(int offsetMinutes) {
  // As in FormatDateTime, the sign is kept apart from the division: -30 gives -00:30, 330 gives
  // +05:30.
  int a = std::abs(offsetMinutes);
  return fmt::format("{}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
}

}  // namespace rb
