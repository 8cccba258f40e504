/*
 * Opens the path for writing and dumps the JSON with two-space indents, counting an empty path as
 * success.
 */
#include "diagnostics/SimReport.h"

#include <fstream>

#include "core/Log.h"

namespace rb::sim {

bool WriteReport(const nlohmann::json& report, const std::string& path) {
  if (path.empty()) return true;
  std::ofstream out(path);
  if (!out) {
    log::Error("Cannot write the report to {}", path);
    return false;
  }
  out << report.dump(2) << "\n";
  return true;
}

}  // namespace rb::sim
