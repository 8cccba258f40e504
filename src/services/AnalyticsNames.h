// The analytics platform's naming rules, checked on the device so that a bad name is
// refused here with a clear line instead of vanishing silently at the service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rb {

// Names the platform reserves for itself.
const std::vector<std::string>& ReservedAnalyticsNames();

// Event, parameter and user-property names: not reserved or empty, at most 40 characters,
// an ASCII letter first, then letters, digits and "_" only, and no "firebase_", "google_"
// or "ga_" prefix. Each refusal logs its reason.
bool IsValidEventAndParamName(std::string_view name);

// Keeps at most `maxLength` UTF-16 units of `value` (how the platform counts), never
// cutting a character in half; a cut is logged.
std::string TruncateString(const std::string& value, size_t maxLength);

}  // namespace rb
