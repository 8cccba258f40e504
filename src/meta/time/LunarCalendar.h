// Solar (Gregorian) to lunar calendar conversion for the lunisolar calendar of UTC+7, as
// shown on festival screens: new moons and sun longitudes from the classic astronomical
// series, month 11 holding the winter solstice, leap months where a lunar month has no
// major solar term.
#pragma once

#include <array>
#include <vector>

namespace rb::lunar {

constexpr double kTimeZone = 7.0 / 24.0;  // the calendar's local day starts at UTC+7

// INT: the floor of d as an integer. MOD: x - floor(x / y) * y, with 0 answered as y.
long long INT(double d);
long long MOD(long long x, long long y);

double SolarToJD(int D, int M, int Y);
std::array<int, 3> SolarFromJD(double JD);  // day, month, year
double LocalToJD(int D, int M, int Y);
inline double LocalToJD(const std::array<int, 3>& dmy) { return LocalToJD(dmy[0], dmy[1], dmy[2]); }
std::array<int, 3> LocalFromJD(double JD);
double NewMoon(int k);
double SunLongitude(double jd);  // radians in [0, 2pi)
std::array<int, 3> LunarMonth11(int Y);

struct LunarMonthStart {
  int day, month, year;  // solar date of the first day
  int lunarMonth;        // 1..12
  int leap;              // 1 for the leap month
};
std::vector<LunarMonthStart> LunarYear(int Y);

// [lunar day, lunar month, lunar year, leap flag].
std::array<int, 4> Solar2Lunar(int D, int M, int Y);

}  // namespace rb::lunar
