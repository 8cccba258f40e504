// Number rules of the mission model: progress kept as decimal text in the profile, and the
// single-precision target and reward formulas cut down to whole 64-bit amounts.
#pragma once

#include <cstdint>
#include <string_view>

namespace rb::missionnumbers {

// Truncation toward zero. Values past the 64-bit range saturate and NaN reads as 0, so a
// runaway formula gives an unreachable target rather than one every progress meets.
int64_t TruncateToInt64(float v);

// a + b, held at the 64-bit limits instead of wrapping.
int64_t AddSaturated(int64_t a, int64_t b);

// The decimal text stored under `key` ("0" when absent). Text that is not a whole number
// reads as 0 with the error lines once (until the key is written again); a number stored
// as an integer kind by an older build or a tool is kept.
int64_t ReadProgress(std::string_view key);
void WriteProgress(std::string_view key, int64_t value);

}  // namespace rb::missionnumbers
