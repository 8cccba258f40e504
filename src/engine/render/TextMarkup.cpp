#include "engine/render/TextMarkup.h"

#include <string>

namespace rb {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return 10 + c - 'a';
  if (c >= 'A' && c <= 'F') return 10 + c - 'A';
  return -1;
}

enum class Code { None, Push, Pop };

// Recognises a code at s[i]; returns its kind and length, and the colour for a push.
Code ReadCode(std::string_view s, size_t i, size_t& length, Color& color) {
  if (s[i] != '[') return Code::None;
  if (i + 2 < s.size() && s[i + 1] == '-' && s[i + 2] == ']') {
    length = 3;
    return Code::Pop;
  }
  if (i + 7 >= s.size() || s[i + 7] != ']') return Code::None;
  int v[6];
  for (int k = 0; k < 6; ++k) {
    v[k] = HexDigit(s[i + 1 + k]);
    if (v[k] < 0) return Code::None;
  }
  color = Color::Rgb255(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
  length = 8;
  return Code::Push;
}

}  // namespace

void ParseMarkup(std::string_view markup, Color base, std::vector<TextRun>& out) {
  out.clear();
  // A small fixed stack of earlier colours keeps parsing allocation-free. Codes nested
  // deeper than it still switch colour; their "[-]" returns to the deepest colour kept.
  constexpr int kMaxDepth = 32;
  Color stack[kMaxDepth];
  int depth = 0;
  Color current = base;
  int line = 0;
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) out.push_back({markup.substr(runStart, end - runStart), current, line});
  };
  for (size_t i = 0; i < markup.size();) {
    if (markup[i] == '\n') {
      flush(i);
      ++line;
      runStart = ++i;
      continue;
    }
    size_t length = 0;
    Color c;
    const Code code = ReadCode(markup, i, length, c);
    if (code == Code::None) {
      ++i;
      continue;
    }
    flush(i);
    if (code == Code::Push) {
      if (depth < kMaxDepth) stack[depth++] = current;
      current = c.WithAlpha(base.a);
    } else {
      current = depth > 0 ? stack[--depth] : base;
    }
    i += length;
    runStart = i;
  }
  flush(markup.size());
}

int LineCount(std::string_view markup) {
  int n = 1;
  for (char c : markup) n += c == '\n';
  return n;
}

std::string StripMarkup(std::string_view markup) {
  std::string s;
  s.reserve(markup.size());
  for (size_t i = 0; i < markup.size();) {
    size_t length = 0;
    Color c;
    if (ReadCode(markup, i, length, c) != Code::None) {
      i += length;
    } else {
      s.push_back(markup[i++]);
    }
  }
  return s;
}

}  // namespace rb
