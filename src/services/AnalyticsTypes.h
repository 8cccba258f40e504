// Analytics events as the game builds them, queues them and hands them to the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb {

// A caller's parameter value: none, a whole number, a real number, a text, or a flag (which
// the platform has no type for: it is sent as text with a warning).
using AnalyticsValue = std::variant<std::monostate, int64_t, double, std::string, bool>;
// The caller's parameters in the order given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// What the platform receives: a name with a 64-bit integer, a double or a text.
struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

// One event waiting in the queue; kept across restarts under "ANALYTICS_EVENT_CACHE".
struct AnalyticsEventData {
  std::string EventName;
  AnalyticsParams Parameters;
  std::string Placement;
  std::string ErrorMsg;
  std::string Timestamp;  // UTC, "2024-01-31T20:15:00.1234567Z"
  int64_t UnixTime = 0;   // the same moment in ms since 1970

  nlohmann::ordered_json ToJson() const;
  // Nothing when `j` is not an event record.
  static std::optional<AnalyticsEventData> FromJson(const nlohmann::ordered_json& j);
};

// For log lines: 7, 1.5, "text", True.
std::string AnalyticsValueText(const AnalyticsValue& v);
nlohmann::ordered_json ParameterJson(const AnalyticsParameter& p);

}  // namespace rb
