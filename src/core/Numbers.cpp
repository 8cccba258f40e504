/*
 * Turns numbers into ints, angles and display text, and text back into whole numbers. The
 * functions share no state, so call order does not matter. For text, control runs from FormatText,
 * which fills placeholders, to FormatNumber, which applies a format, to FixedDigits, which rounds
 * the decimal digits. Signs are handled apart from digits: FixedDigits sees only the magnitude and
 * FormatNumber puts the minus back.
 */
#include "core/Numbers.h"

#include <climits>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace rb {

int FloatToInt(float v) { return DoubleToInt(static_cast<double>(v)); }

int DoubleToInt(double v) {
  if (!std::isfinite(v)) return INT_MIN;
  double t = std::trunc(v);
  // The range is tested after truncation, so 2147483647.9 still gives 2147483647. The test must
  // come before the cast, because casting an out-of-range double to int is undefined behaviour.
  if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX)) return INT_MIN;
  return static_cast<int>(t);
}

namespace NumberExtension {

std::string PadTo3Digits(int64_t n) {
  if (n < 0) return std::to_string(n);
  if (n < 10) return "00" + std::to_string(n);
  if (n < 100) return "0" + std::to_string(n);
  return std::to_string(n);
}

std::string ToDotNumber(int64_t n) {
  if (n < 1000) return std::to_string(n);
  // Recursion writes the higher groups first: 1234567 splits into 1234 and 567, then 1234 into 1
  // and 234. Padding keeps inner zeros, so 1005 gives "1.005".
  return ToDotNumber(n / 1000) + "." + PadTo3Digits(n % 1000);
}

float Round(float v) {
  if (!std::isfinite(v)) return v;
  // floor makes diff non-negative for negative input too: -2.5 gives f = -3 and diff = 0.5, and
  // since -3 is odd the result is -2.
  float f = std::floor(v);
  float diff = v - f;
  if (diff > 0.5f) return f + 1.0f;
  if (diff < 0.5f) return f;
  // Exactly half: to the even neighbour.
  return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}

int RoundToInt(float v) { return FloatToInt(Round(v)); }

float KeepAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float NormalizeAngle(float degrees) { return KeepAngle(degrees); }

}  // namespace NumberExtension

namespace {

// Rounds |v| to `decimals` places, half away from zero, using the shortest decimal text
// of the value so that 2.675 written by a person rounds as a person expects.
std::string FixedDigits(double v, int decimals) {
  char buf[64];
  // Six spare digits let the text absorb binary error: 2.675 at two decimals prints as
  // "2.67500000", so the digit after the cut is a 5 and the result is "2.68".
  std::snprintf(buf, sizeof buf, "%.*f", decimals + 6, std::fabs(v));
  // Round the decimal text itself.
  std::string s(buf);
  size_t dot = s.find('.');
  std::string intPart = s.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  while (static_cast<int>(frac.size()) < decimals + 1) frac.push_back('0');
  bool up = frac[decimals] >= '5';
  std::string digits = intPart + frac.substr(0, decimals);
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0) {
      if (digits[i] == '9') { digits[i] = '0'; --i; }
      else { ++digits[i]; break; }
    }
    // The carry ran past the first digit, so the number grows by one place. With 9.996 at two
    // decimals, "999" becomes "000" and then "1000"; intLen, counted from the right, still splits
    // it as "10.00".
    if (i < 0) digits.insert(digits.begin(), '1');
  }
  size_t intLen = digits.size() - decimals;
  std::string out = digits.substr(0, intLen);
  if (decimals > 0) out += "." + digits.substr(intLen);
  return out;
}

}  // namespace

std::optional<int64_t> ParseInt64(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Both checks are needed: from_chars stops quietly at the first non-digit, so "12a" is refused
  // only because end falls short of the text's end.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatNumber(double v, std::string_view format) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  bool percent = format.find('%') != std::string_view::npos;
  if (percent) v *= 100.0;
  size_t dot = format.find('.');
  std::string_view intFmt = format.substr(0, dot);
  std::string_view fracFmt = dot == std::string_view::npos ? std::string_view{} : format.substr(dot + 1);
  int minInt = 0, minFrac = 0, maxFrac = 0;
  bool grouping = false;
  for (char c : intFmt) {
    if (c == '0') ++minInt;
    if (c == ',') grouping = true;
  }
  for (char c : fracFmt) {
    if (c == '0') { ++minFrac; ++maxFrac; }
    else if (c == '#') ++maxFrac;
  }
  std::string digits = FixedDigits(v, maxFrac);
  size_t d = digits.find('.');
  std::string ip = digits.substr(0, d);
  std::string fp = d == std::string::npos ? "" : digits.substr(d + 1);
  while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
  // Leading zeros: "0" keeps one digit, "#" keeps none for a zero integer part.
  while (ip.size() > 1 && ip[0] == '0') ip.erase(ip.begin());
  // With "#.##", 0.5 becomes ".5"; a plain zero loses every digit here and is restored to "0"
  // further down.
  if (ip == "0" && minInt == 0) ip.clear();
  while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
  if (grouping && ip.size() > 3) {
    std::string g;
    int cnt = 0;
    for (int i = static_cast<int>(ip.size()) - 1; i >= 0; --i) {
      g.insert(g.begin(), ip[i]);
      if (++cnt % 3 == 0 && i > 0) g.insert(g.begin(), ',');
    }
    ip = g;
  }
  std::string out = ip;
  if (!fp.empty()) out += "." + fp;
  if (out.empty()) out = "0";
  // Tested on the rounded text, so -0.001 with "0.0" shows "0.0" rather than "-0.0".
  bool isZero = out.find_first_not_of("0.,") == std::string::npos;
  if (v < 0 && !isZero) out.insert(out.begin(), '-');
  if (percent) out += "%";
  return out;
}

std::string FormatText(std::string_view pattern, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* argv = args.begin();
  size_t argc = args.size();
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Doubled braces must be handled before placeholders, or "{{" would be taken as the start of
    // one.
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') { out.push_back('{'); ++i; continue; }
    if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') { out.push_back('}'); ++i; continue; }
    if (c != '{') { out.push_back(c); continue; }
    size_t close = pattern.find('}', i);
    if (close == std::string_view::npos) { out.append(pattern.substr(i)); break; }
    std::string_view inner = pattern.substr(i + 1, close - i - 1);
    size_t colon = inner.find(':');
    std::string_view idxText = inner.substr(0, colon);
    std::string_view fmt = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
    size_t idx = 0;
    bool ok = !idxText.empty();
    for (char d : idxText) {
      if (d < '0' || d > '9') { ok = false; break; }
      idx = idx * 10 + (d - '0');
    }
    // A bad index copies the whole placeholder, braces included, and resumes after it.
    if (!ok || idx >= argc) { out.append(pattern.substr(i, close - i + 1)); i = close; continue; }
    const auto& a = argv[idx].v;
    if (const auto* s = std::get_if<std::string>(&a)) {
      out += *s;
    } else {
      double v = std::holds_alternative<int64_t>(a) ? static_cast<double>(std::get<int64_t>(a)) : std::get<double>(a);
      if (!fmt.empty()) {
        out += FormatNumber(v, fmt);
      } else if (std::holds_alternative<int64_t>(a)) {
        out += std::to_string(std::get<int64_t>(a));
      } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.7g", v);
        out += buf;
      }
    }
    i = close;
  }
  return out;
}

}  // namespace rb
