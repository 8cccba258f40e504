// The colour markup of on-screen texts: "[RRGGBB]" (six hex digits) switches the colour,
// "[-]" returns to the colour before the last switch, anything else in brackets is
// printed as written. "\n" starts a new line.
#pragma once

#include <string_view>
#include <vector>

#include "core/Math.h"

namespace rb {

struct TextRun {
  std::string_view text;  // never empty, never holds '\n'; points into the parsed markup
  Color color;
  int line = 0;
};

// Splits `markup` into coloured runs, reusing `out` (cleared first). Runs start in `base`
// (its alpha is kept for every run). `[-]` with nothing to return to stays in `base`.
// Empty lines produce no run, so the line count is LineCount(markup).
void ParseMarkup(std::string_view markup, Color base, std::vector<TextRun>& out);
int LineCount(std::string_view markup);
// The text without its colour codes.
std::string StripMarkup(std::string_view markup);

}  // namespace rb
