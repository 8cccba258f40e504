/*
 * Pins down how numbers are rounded, converted and written as text, mostly with tables of inputs
 * and exact results. The functions depend only on their arguments, so rows are independent and new
 * ones can be added anywhere. A failing row prints its input and the rest still run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/Numbers.h"

using namespace rb;

TEST(NumberExtension, DotNumbersGroupThousands) {
  struct Case { int64_t n; const char* text; };
  // Inner groups keep their zeros, as in 1.000.045. Negative numbers are not grouped: -123456
  // stays as it is.
  const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1.000"}, {1234, "1.234"}, {1005, "1.005"},
                        {1234567, "1.234.567"}, {1000045, "1.000.045"}, {-5, "-5"}, {-123456, "-123456"},
                        {9223372036854775807LL, "9.223.372.036.854.775.807"}};
  for (const auto& c : cases) EXPECT_EQ(NumberExtension::ToDotNumber(c.n), c.text) << c.n;
  EXPECT_EQ(NumberExtension::PadTo3Digits(5), "005");
  EXPECT_EQ(NumberExtension::PadTo3Digits(45), "045");
  EXPECT_EQ(NumberExtension::PadTo3Digits(123), "123");
}

TEST(NumberExtension, RoundsHalfToEven) {
  struct Case { float in, out; };
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2; other values go to the nearest.
  const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
  for (const auto& c : cases) EXPECT_EQ(NumberExtension::Round(c.in), c.out) << c.in;
}

TEST(NumberExtension, AnglesComeIntoZeroTo360) {
  struct Case { float in, out; };
  // The range includes 0 but not 360: 360 becomes 0, and 725 - 720 leaves 5. Both functions must
  // agree.
  const Case cases[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-720, 0}, {359.5f, 359.5f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(NumberExtension::KeepAngle(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(NumberExtension::NormalizeAngle(c.in), c.out) << c.in;
  }
}

TEST(FloatToInt, TruncatesAndMapsInfinityToMinInt) {
  EXPECT_EQ(FloatToInt(2.9f), 2);
  EXPECT_EQ(FloatToInt(-2.9f), -2);
  EXPECT_EQ(FloatToInt(std::numeric_limits<float>::infinity()), INT_MIN);
  EXPECT_EQ(FloatToInt(-std::numeric_limits<float>::infinity()), INT_MIN);
  EXPECT_EQ(FloatToInt(std::nanf("")), INT_MIN);
  // 3.0e9 is above the largest int, 2147483647. A plain C++ cast is undefined there, so one fixed
  // result is required.
  EXPECT_EQ(FloatToInt(3.0e9f), INT_MIN);
}

TEST(FormatNumber, CustomFormats) {
  struct Case { double v; const char* fmt; const char* out; };
  // Here ties go away from zero, unlike Round: 3.25 gives 3.3 and -1.25 gives -1.3. A value that
  // rounds to zero loses its minus sign, and zeros in the format set a minimum width, never a
  // limit.
  const Case cases[] = {{3.7, "0", "4"},      {3.25, "0.0", "3.3"}, {3.0, "0.0", "3.0"}, {7, "00", "07"},
                        {123, "00", "123"},   {42, "0000", "0042"}, {0.25, "0%", "25%"}, {0.125, "0.0%", "12.5%"},
                        {-0.04, "0.0", "0.0"}, {-1.25, "0.0", "-1.3"}, {1.5, "#.##", "1.5"}, {1234567, "#,##0", "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.v, c.fmt), c.out) << c.v << " " << c.fmt;
}

TEST(FormatText, PositionalPlaceholders) {
  EXPECT_EQ(FormatText("{2}:{1:00}:{0:00}", {5, 2, 1}), "1:02:05");
  EXPECT_EQ(FormatText("{0} coins", {1700}), "1700 coins");
  EXPECT_EQ(FormatText("{0}/{1}", {"a", std::string("b")}), "a/b");
  EXPECT_EQ(FormatText("{{0}} {0}", {1}), "{0} 1");
  // An index without an argument leaves the placeholder as written.
  EXPECT_EQ(FormatText("{3} stays", {1}), "{3} stays");
  EXPECT_EQ(FormatText("+{0:0.0}%", {12.34f}), "+12.3%");
}
