// Date texts and the patterns they are read and written with: a text read with one of the
// game's patterns is written back by that pattern as the same time, and an authored pattern
// (the time service's formats are authored) never breaks reading or writing, whatever the
// text. The profile's own date keys are fuzzed through the time service in date_profile.
//
// Input, lines: six texts, then a pattern (the rest of the input).
#include <string>

#include "FuzzSupport.h"
#include "engine/device/DateTime.h"

using namespace rb;

namespace {

// What the game itself reads with (TimeService's formats, the reminder stamps, analytics times).
const char* const kGamePatterns[] = {
    "dd/MM/yyyy HH:mm:ss", "dd MM yyyy", "MMMM", "MMM d", "MM yyyy", "yyyy-MM-dd'T'HH:mm:ss",
    "yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'", "M/d/yyyy h:mm:ss tt",
};

void CheckPattern(std::string_view text, std::string_view pattern) {
  const std::optional<DateTime> t = ParseDateTimeExact(text, pattern);
  if (!t) return;
  const std::string written = FormatDateTime(*t, pattern);
  const std::optional<DateTime> again = ParseDateTimeExact(written, pattern);
  RB_FUZZ_CHECK(again && *again == *t, std::string(text) + " / " + std::string(pattern) + " -> " + written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::Fields(fuzz::AsText(data, size), 7, '\n');
  const std::string_view pattern = f[6];

  for (const char* p : kGamePatterns) {
    for (size_t i = 0; i < 6; ++i) CheckPattern(f[i], p);
  }
  // An authored pattern: reading with it and writing any time with it must not fail.
  for (size_t i = 0; i < 6; ++i) (void)ParseDateTimeExact(f[i], pattern);
  for (const DateTime t : {DateTime(), DateTime::Civil(2024, 2, 29, 23, 59, 59), DateTime::FromTicks(3155378975999999999)}) {
    (void)FormatDateTime(t, pattern, -570);
    (void)FormatTimeSpan(t - DateTime::Civil(2024, 1, 1), pattern);
    (void)FormatTimeSpan(DateTime::Civil(2024, 1, 1) - t, pattern);
  }

  return 0;
}
