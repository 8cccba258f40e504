/*
 * Checks dates, time spans and UTC offsets against fixed tables, both as calendar parts and as
 * text. FromCivil and the parsers give an empty result for input that is not a real date, so their
 * results are tested or compared directly with a date built by Civil. The formatters are driven by
 * pattern strings, with offsets in minutes.
 */
#include <gtest/gtest.h>

#include "engine/device/DateTime.h"

using namespace rb;

TEST(DateTime, CivilPartsRoundTripAcrossLeapYearsAndMonthEnds) {
  struct Case { int y, m, d; DayOfWeek dow; };
  const Case cases[] = {
      {1, 1, 1, DayOfWeek::Monday},       {1970, 1, 1, DayOfWeek::Thursday}, {2000, 2, 29, DayOfWeek::Tuesday},
      {2023, 1, 31, DayOfWeek::Tuesday},  {2024, 2, 29, DayOfWeek::Thursday}, {2024, 12, 31, DayOfWeek::Tuesday},
      {9999, 12, 31, DayOfWeek::Friday},
  };
  for (const Case& c : cases) {
    auto t = DateTime::FromCivil(c.y, c.m, c.d, 23, 59, 58);
    ASSERT_TRUE(t) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t->Year(), c.y);
    EXPECT_EQ(t->Month(), c.m);
    EXPECT_EQ(t->Day(), c.d);
    EXPECT_EQ(t->Hour(), 23);
    EXPECT_EQ(t->Second(), 58);
    EXPECT_EQ(t->GetDayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
  }
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, unlike 2000 in the table.
  EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29));
  EXPECT_FALSE(DateTime::FromCivil(1900, 2, 29));
  EXPECT_FALSE(DateTime::FromCivil(2023, 13, 1));
  EXPECT_EQ(DateTime::Civil(2023, 1, 31).AddDays(1), DateTime::Civil(2023, 2, 1));
  EXPECT_EQ(DateTime::Civil(1970, 1, 1).ToUnixMilliseconds(), 0);
  EXPECT_EQ(DateTime::FromUnixMilliseconds(86'400'000), DateTime::Civil(1970, 1, 2));
}

TEST(DateTime, FormatsTheGamesPatterns) {
  // The last argument counts ten-millionths of a second, the seven digits that fffffff prints.
  DateTime t = *DateTime::FromCivil(2024, 3, 5, 14, 7, 9, 1234567);
  struct Case { const char* pattern; int offset; const char* expected; };
  const Case cases[] = {
      {"dd/MM/yyyy HH:mm:ss", 0, "05/03/2024 14:07:09"},
      {"dd MM yyyy", 0, "05 03 2024"},
      {"MMMM", 0, "March"},
      {"MMM d", 0, "Mar 5"},
      {"MM yyyy", 0, "03 2024"},
      {"M/d/yyyy h:mm:ss tt zzz", 420, "3/5/2024 2:07:09 PM +07:00"},
      {"M/d/yyyy h:mm:ss tt zzz", -210, "3/5/2024 2:07:09 PM -03:30"},
      {"ddd, dddd", 0, "Tue, Tuesday"},
      {"yyyy-MM-dd'T'HH:mm:ss.fffffff", 0, "2024-03-05T14:07:09.1234567"},
      {"%d\\d", 0, "5d"},
  };
  // The offset only fills in zzz and doesn't shift the clock: with 420 the hour 14 still prints as
  // 2 PM.
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(t, c.pattern, c.offset), c.expected) << c.pattern;
  EXPECT_EQ(FormatDateTime(DateTime::Civil(2024, 1, 1, 0, 5), "h:mm tt"), "12:05 AM");
  EXPECT_EQ(FormatIso8601Utc(t), "2024-03-05T14:07:09.1234567Z");
}

TEST(DateTime, ParsesExactlyOrNotAtAll) {
  EXPECT_EQ(ParseDateTimeExact("05/03/2024 14:07:09", "dd/MM/yyyy HH:mm:ss"), DateTime::Civil(2024, 3, 5, 14, 7, 9));
  EXPECT_EQ(ParseDateTimeExact("3/5/2024 2:07:09 PM", "M/d/yyyy h:mm:ss tt"), DateTime::Civil(2024, 3, 5, 14, 7, 9));
  // Parts the pattern doesn't name default to 1, here the year.
  EXPECT_EQ(ParseDateTimeExact("Mar 5", "MMM d"), DateTime::Civil(1, 3, 5));
  // Among these are a missing leading zero, missing seconds, a trailing space and dates or hours
  // that don't exist.
  const char* bad[] = {"5/03/2024 14:07:09", "05/03/2024 14:07", "05/03/2024 14:07:09 ", "31/02/2024 10:00:00",
                       "05/13/2024 10:00:00", "05/03/2024 24:00:00", "", "garbage"};
  for (const char* b : bad) EXPECT_FALSE(ParseDateTimeExact(b, "dd/MM/yyyy HH:mm:ss")) << b;
  // A long run of one letter asks for more digits than 64 bits hold (it overflowed).
  EXPECT_FALSE(ParseDateTimeExact("99999999999999999999", "yyyyyyyyyyyyyyyyyyyy"));
  // Eighteen digits are fine when the value itself fits a year.
  EXPECT_EQ(ParseDateTimeExact("000000000000002024", "yyyyyyyyyyyyyyyyyy"), DateTime::Civil(2024, 1, 1));
}

TEST(DateTime, ReadsHttpDateHeadersAsUtc) {
  const DateTime expected = DateTime::Civil(1994, 11, 6, 8, 49, 37);
  EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
  // The two-digit year 94 is read as 1994.
  EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
  // This form names no zone and pads the day with a space.
  EXPECT_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994"), expected);
  EXPECT_FALSE(ParseHttpDate("yesterday"));
  EXPECT_FALSE(ParseHttpDate("Sun, 06 Nov 1994 25:49:37 GMT"));
  EXPECT_FALSE(ParseHttpDate(""));
}

TEST(TimeSpan, FormatsComponentsWithEscapedLiterals) {
  TimeSpan s = TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
  EXPECT_EQ(FormatTimeSpan(s, "d\\d\\,hh\\:mm\\:ss"), "2d,03:04:05");
  EXPECT_EQ(FormatTimeSpan(s, "%d\\d\\ hh\\h"), "2d 03h");
  EXPECT_EQ(FormatTimeSpan(s, "hh\\:mm\\:ss"), "03:04:05");  // hours component, days not carried
  EXPECT_EQ(FormatTimeSpan(s, "mm\\:ss"), "04:05");
  EXPECT_EQ(FormatTimeSpan(s, "hh\\h mm\\m"), "03h 04m");
  // The text drops the sign, so a caller who needs it must add it; Hours() below keeps it.
  EXPECT_EQ(FormatTimeSpan(-TimeSpan::FromSeconds(65), "mm\\:ss"), "01:05");
  EXPECT_EQ(s.Days(), 2);
  EXPECT_EQ((-s).Hours(), -3);
}

TEST(DateTime, UtcOffsetTexts) {
  EXPECT_EQ(FormatUtcOffset(420), "+07:00");
  EXPECT_EQ(FormatUtcOffset(0), "+00:00");
  // The sign has to be split off before dividing: 210 is 3 × 60 + 30, whereas rounding -3.5 hours
  // down would give -4.
  EXPECT_EQ(FormatUtcOffset(-210), "-03:30");
  EXPECT_EQ(FormatUtcOffset(345), "+05:45");
}
