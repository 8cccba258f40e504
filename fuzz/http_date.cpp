// The "date" header of the answers the time service asks for: IMF-fixdate, RFC 850 and
// asctime. Any header text is read or refused without failing; a time read is a whole
// second inside the calendar, and the same time written as IMF-fixdate reads back equal.
#include <string>

#include "FuzzSupport.h"
#include "engine/device/DateTime.h"

using namespace rb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string header(fuzz::AsText(data, size));
  const std::optional<DateTime> t = ParseHttpDate(header);
  if (!t) return 0;
  RB_FUZZ_CHECK(t->Year() >= 1 && t->Year() <= 9999, header);
  RB_FUZZ_CHECK(t->SubSecondTicks() == 0, header);
  const std::string written = FormatDateTime(*t, "ddd, dd MMM yyyy HH:mm:ss 'GMT'");
  const std::optional<DateTime> again = ParseHttpDate(written);
  RB_FUZZ_CHECK(again && *again == *t, header + " -> " + written);
  return 0;
}
