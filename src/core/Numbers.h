// Number rules and number texts shared by the whole game.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace rb {

// Float to int the game's way: truncation toward zero; infinite, NaN or out-of-range
// values become -2147483648.
int FloatToInt(float v);
int DoubleToInt(double v);

namespace NumberExtension {
// 1234567 -> "1.234.567"; numbers below 1000 (negatives included) are written plainly.
std::string ToDotNumber(int64_t n);
// Pads a group to three digits: 5 -> "005", 45 -> "045", 123 -> "123".
std::string PadTo3Digits(int64_t n);
// Round half to even.
float Round(float v);
int RoundToInt(float v);
// Brings an angle into [0, 360).
float KeepAngle(float degrees);
float NormalizeAngle(float degrees);
}  // namespace NumberExtension

// Number texts with the custom formats the game's screens use: "0", "0.0", "00",
// "0000", "0%", "#.##", "0.00%"; digits are rounded half away from zero.
std::string FormatNumber(double v, std::string_view format);
// A whole number stored as text ("  +42 " reads 42): nothing for anything else, including
// values outside the 64-bit range.
std::optional<int64_t> ParseInt64(std::string_view text);

// Positional texts: "{0} coins", "{2}:{1:00}:{0:00}". A placeholder with a number format
// applies FormatNumber; "{{" and "}}" are literal braces; a bad index is left as written.
struct FormatArg {
  std::variant<int64_t, double, std::string> v;
  FormatArg(int x) : v(static_cast<int64_t>(x)) {}
  FormatArg(int64_t x) : v(x) {}
  FormatArg(float x) : v(static_cast<double>(x)) {}
  FormatArg(double x) : v(x) {}
  FormatArg(const char* x) : v(std::string(x)) {}
  FormatArg(std::string x) : v(std::move(x)) {}
  FormatArg(std::string_view x) : v(std::string(x)) {}
};
std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace rb
