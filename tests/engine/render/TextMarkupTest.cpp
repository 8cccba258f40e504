/*
 * Runs ParseMarkup over a table of strings and compares each run's text, colour and line with what
 * is expected. The cases cover nested colours, stray closing codes, malformed codes kept as text,
 * and line breaks. LineCount and StripMarkup are checked on similar strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextMarkup.h"

namespace rb {
namespace {

struct Expect {
  std::string text;
  const char* color;  // "#RRGGBB", or nullptr for the base colour
  int line = 0;
};

TEST(TextMarkup, SplitsColourRunsAndKeepsWhatIsNotACode) {
  struct Case {
    std::string markup;
    std::vector<Expect> runs;
  } cases[] = {
      {"[00FF00]next[-] old", {{"next", "#00FF00"}, {" old", nullptr}}},
      {"[abc] stays", {{"[abc] stays", nullptr}}},
      {"a[12345G]b[00FF00", {{"a[12345G]b[00FF00", nullptr}}},
      {"[-]back to nothing[-]", {{"back to nothing", nullptr}}},
      {"[FF0000]a[00FF00]b[-]c[-]d", {{"a", "#FF0000"}, {"b", "#00FF00"}, {"c", "#FF0000"}, {"d", nullptr}}},
      {"[ff8800]lower[-]", {{"lower", "#FF8800"}}},
      {"one\n[FF0000]two\n\nfour[-]", {{"one", nullptr, 0}, {"two", "#FF0000", 1}, {"four", "#FF0000", 3}}},
      {"[00FF00][-]", {}},
  };
  const Color base(0.5f, 0.5f, 0.5f, 0.25f);
  std::vector<TextRun> runs;
  for (const Case& c : cases) {
    // `runs` is reused for each case, so the size check also fails if old runs are left in it.
    ParseMarkup(c.markup, base, runs);
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (size_t i = 0; i < runs.size(); ++i) {
      Color want = base;
      if (c.runs[i].color) {
        ASSERT_TRUE(Color::FromHex(c.runs[i].color, want));
        want.a = base.a;  // codes set the hue, the style keeps the fade
      }
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup;
      EXPECT_EQ(runs[i].color, want) << c.markup << " run " << i;
      EXPECT_EQ(runs[i].line, c.runs[i].line) << c.markup << " run " << i;
    }
  }
  EXPECT_EQ(LineCount("one\n[FF0000]two\n\nfour[-]"), 4);
  EXPECT_EQ(StripMarkup("[00FF00]+5[-] coins [x]"), "+5 coins [x]");
}

}  // namespace
}  // namespace rb
