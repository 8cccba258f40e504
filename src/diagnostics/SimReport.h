// Writing a simulated run's report (--report FILE), the same for matches, the tutorial and
// versus.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace rb::sim {

// The report as indented JSON into `path`; nothing for an empty path (no report asked
// for). False, with one log line, when the file cannot be written.
bool WriteReport(const nlohmann::json& report, const std::string& path);

}  // namespace rb::sim
