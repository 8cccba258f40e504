/*
 * Converts a solar date to a lunisolar one by counting in Julian days. NewMoon gives the instant
 * of the k-th new moon and SunLongitude the sun's position, and the local helpers shift between
 * universal and local days. LunarMonth11 finds the month that holds the winter solstice; LunarYear
 * lists the month starts between two such anchors and places the leap month. Solar2Lunar picks the
 * list that covers the date and counts days from the start of its month.
 */
#include "meta/time/LunarCalendar.h"

#include <cmath>

namespace rb::lunar {

namespace {
constexpr double kPi = 3.14159265358979323846;
// These two only estimate a new moon's index, as (jd - epoch) / month; the instant itself comes
// from NewMoon.
constexpr double kNewMoonEpoch = 2415021.076998695;
constexpr double kSynodicMonth = 29.530588853;
}  // namespace

// Rounds down for negatives too: INT(-0.5) is -1, where a plain cast would give 0. SunLongitude
// needs this for early dates.
long long INT(double d) { return static_cast<long long>(std::floor(d)); }

// Gives 1 to y instead of 0 to y - 1, to suit month numbers: MOD(12, 12) is 12 and MOD(13, 12) is
// 1.
long long MOD(long long x, long long y) {
  long long z = x - static_cast<long long>(std::floor(static_cast<double>(x) / static_cast<double>(y))) * y;
  return z == 0 ? y : z;
}

double SolarToJD(int D, int M, int Y) {
  // Integer divisions truncate toward zero, as the series expects.
  if (Y > 1582 || (Y == 1582 && M > 10) || (Y == 1582 && M == 10 && D > 14)) {
    return 1721028.5 + (367 * Y - (7 * (Y + (M + 9) / 12)) / 4 - (3 * ((Y + (M - 9) / 7) / 100) + 3) / 4 +
                        (275 * M) / 9 + D);
  }
  return 1729776.5 + (367 * Y - (7 * ((M - 9) / 7) + 7 * Y + 35007) / 4 + (275 * M) / 9 + D);
}

std::array<int, 3> SolarFromJD(double JD) {
  long long Z = INT(JD + 0.5);
  long long A = Z;
  if (Z >= 2299161) {
    long long alpha = INT((Z - 1867216.25) / 36524.25);
    A = Z + 1 + alpha - INT(alpha / 4.0);
  }
  long long B = A + 1524;
  long long C = INT((B - 122.1) / 365.25);
  long long Dd = INT(365.25 * C);
  long long E = INT((B - Dd) / 30.6001);
  int day = static_cast<int>(INT(B - Dd - INT(30.6001 * E) + JD + 0.5 - Z));
  // E counts months with March as 4, so January and February come out as 14 and 15 and need the
  // other offset; the year line makes the matching correction.
  int month = static_cast<int>(E < 14 ? E - 1 : E - 13);
  int year = static_cast<int>(month > 2 ? C - 4716 : C - 4715);
  return {day, month, year};
}

double LocalToJD(int D, int M, int Y) { return SolarToJD(D, M, Y) - kTimeZone; }
std::array<int, 3> LocalFromJD(double JD) { return SolarFromJD(JD + kTimeZone); }

double NewMoon(int k) {
  // T is in centuries and the angles below are in degrees, hence dr. The result is the mean new
  // moon plus periodic corrections, less deltat to reach universal time.
  const double T = k / 1236.85, T2 = T * T, T3 = T2 * T, dr = kPi / 180;
  double Jd1 = 2415020.75933 + 29.53058868 * k + 0.0001178 * T2 - 0.000000155 * T3;
  Jd1 += 0.00033 * std::sin((166.56 + 132.87 * T - 0.009173 * T2) * dr);
  const double M = 359.2242 + 29.10535608 * k - 0.0000333 * T2 - 0.00000347 * T3;
  const double Mpr = 306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3;
  const double F = 21.2964 + 390.67050646 * k - 0.0016528 * T2 - 0.00000239 * T3;
  double C1 = (0.1734 - 0.000393 * T) * std::sin(M * dr) + 0.0021 * std::sin(2 * dr * M);
  C1 = C1 - 0.4068 * std::sin(Mpr * dr) + 0.0161 * std::sin(dr * 2 * Mpr);
  C1 = C1 - 0.0004 * std::sin(dr * 3 * Mpr);
  C1 = C1 + 0.0104 * std::sin(dr * 2 * F) - 0.0051 * std::sin(dr * (M + Mpr));
  C1 = C1 - 0.0074 * std::sin(dr * (M - Mpr)) + 0.0004 * std::sin(dr * (2 * F + M));
  C1 = C1 - 0.0004 * std::sin(dr * (2 * F - M)) - 0.0006 * std::sin(dr * (2 * F + Mpr));
  C1 = C1 + 0.0010 * std::sin(dr * (2 * F - Mpr)) + 0.0005 * std::sin(dr * (2 * Mpr + M));
  double deltat;
  if (T < -11) {
    deltat = 0.001 + 0.000839 * T + 0.0002261 * T2 - 0.00000845 * T3 - 0.000000081 * T * T3;
  } else {
    deltat = -0.000278 + 0.000265 * T + 0.000262 * T2;
  }
  return Jd1 + C1 - deltat;
}

double SunLongitude(double jd) {
  const double T = (jd - 2451545.0) / 36525, T2 = T * T, dr = kPi / 180;
  const double M = 357.52910 + 35999.05030 * T - 0.0001559 * T2 - 0.00000048 * T * T2;
  const double L0 = 280.46645 + 36000.76983 * T + 0.0003032 * T2;
  double DL = (1.914600 - 0.004817 * T - 0.000014 * T2) * std::sin(dr * M);
  DL += (0.019993 - 0.000101 * T) * std::sin(dr * 2 * M) + 0.000290 * std::sin(dr * 3 * M);
  double L = (L0 + DL) * dr;
  // Wraps the angle into 0 to 2 pi; the sector and solstice tests rely on that range.
  return L - kPi * 2 * static_cast<double>(INT(L / (kPi * 2)));
}

std::array<int, 3> LunarMonth11(int Y) {
  const double off = LocalToJD(31, 12, Y) - kNewMoonEpoch;
  const int k = static_cast<int>(INT(off / kSynodicMonth));
  std::array<int, 3> d = LocalFromJD(NewMoon(k));
  // 3 pi / 2 is the winter solstice. If the sun is already past it when this month starts, the
  // solstice fell in the month before, so that one is month 11.
  if (SunLongitude(LocalToJD(d)) > 3 * kPi / 2) d = LocalFromJD(NewMoon(k - 1));
  return d;
}

std::vector<LunarMonthStart> LunarYear(int Y) {
  const std::array<int, 3> a = LunarMonth11(Y - 1), b = LunarMonth11(Y);
  const double off = LocalToJD(b) - LocalToJD(a);
  // Twelve lunar months take about 354 days and thirteen about 384, so a gap over 365 means a leap
  // month. The count includes both month 11 entries.
  const size_t n = off > 365 ? 14 : 13;
  std::vector<LunarMonthStart> ly(n);
  ly[0] = {a[0], a[1], a[2], 0, 0};
  ly[n - 1] = {b[0], b[1], b[2], 0, 0};
  // Adding 0.5 rounds to the nearest index; the local start day can lie slightly before the
  // estimated instant, and rounding down would then pick the previous moon.
  const int k = static_cast<int>(INT(0.5 + (LocalToJD(a) - kNewMoonEpoch) / kSynodicMonth));
  for (size_t i = 1; i + 1 < n; ++i) {
    std::array<int, 3> d = LocalFromJD(NewMoon(k + static_cast<int>(i)));
    ly[i] = {d[0], d[1], d[2], 0, 0};
  }
  // Entry 0 becomes month 11, entry 1 month 12 and entry 2 month 1.
  for (size_t i = 0; i < n; ++i) ly[i].lunarMonth = static_cast<int>(MOD(static_cast<long long>(i) + 11, 12));
  if (n == 14) {
    std::vector<double> sl(n);
    for (size_t i = 0; i < n; ++i) sl[i] = SunLongitude(LocalToJD(ly[i].day, ly[i].month, ly[i].year));
    bool found = false;
    for (size_t i = 0; i < n; ++i) {
      if (found) {
        ly[i].lunarMonth = static_cast<int>(MOD(static_cast<long long>(i) + 10, 12));
        continue;
      }
      // Each sector is 30 degrees of solar longitude. The first month that starts in the same
      // sector as the next one is the leap month. It repeats the number before it: at i = 5,
      // MOD(15, 12) is 3, as for entry 4. Later months stay one lower, so the last is 11 again.
      if (i + 1 < n && INT(sl[i] / kPi * 6) == INT(sl[i + 1] / kPi * 6)) {
        found = true;
        ly[i].leap = 1;
        ly[i].lunarMonth = static_cast<int>(MOD(static_cast<long long>(i) + 10, 12));
      }
    }
  }
  return ly;
}

std::array<int, 4> Solar2Lunar(int D, int M, int Y) {
  std::vector<LunarMonthStart> ly = LunarYear(Y);
  const double jd = LocalToJD(D, M, Y);
  const LunarMonthStart& last = ly.back();
  // The list for Y ends where its month 11 starts, so a date from then on, such as late December,
  // needs the next year's list. Y moves along with it because the year rule below is relative to
  // the list.
  if (jd >= LocalToJD(last.day, last.month, last.year)) {
    ly = LunarYear(Y + 1);
    Y += 1;
  }
  size_t i = ly.size() - 1;
  while (i > 0 && jd < LocalToJD(ly[i].day, ly[i].month, ly[i].year)) --i;
  const LunarMonthStart& e = ly[i];
  const int day = static_cast<int>(jd - LocalToJD(e.day, e.month, e.year)) + 1;
  // Months 11 and 12 open the list and still belong to the lunar year before Y.
  const int year = e.lunarMonth >= 11 ? Y - 1 : Y;
  return {day, e.lunarMonth, year, e.leap};
}

}  // namespace rb::lunar
