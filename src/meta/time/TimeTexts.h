// Texts of durations: clock-style seconds, countdown formats and "time ago".
#pragma once

#include <string>
#include <string_view>

#include "engine/device/DateTime.h"

namespace rb {

// 3725 -> "1:02:05", 65 -> "01:05" (seconds rounded half to even first).
std::string hhh_mm_ss(double seconds);

// "{0} sec ago", "{0} min {1} sec ago", "{0} h {1} min ago", "{0} d {1} h ago".
std::string TimeAgoText(TimeSpan since);

}  // namespace rb
