/*
 * Converts event records to JSON and back, and single values to JSON or text. Both directions go
 * through a pair of value converters that must stay in step, so that a stored event comes back
 * with the types it was given. Writing puts down every field, while reading insists only on the
 * event name and falls back to defaults for the rest.
 */
#include "services/AnalyticsTypes.h"

#include <fmt/format.h>

namespace rb {

namespace {
nlohmann::ordered_json ValueJson(const AnalyticsValue& v) {
  struct V {
    nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
    nlohmann::ordered_json operator()(int64_t x) const { return x; }
    nlohmann::ordered_json operator()(double x) const { return x; }
    nlohmann::ordered_json operator()(const std::string& x) const { return x; }
    nlohmann::ordered_json operator()(bool x) const { return x; }
  };
  return std::visit(V{}, v);
}

// The order of the tests matters: is_number is also true for whole numbers, so the integer test
// comes first to keep 7 from returning as 7.0. A JSON null gives a present but valueless
// AnalyticsValue; an array or object gives nullopt, meaning there is no usable value.
std::optional<AnalyticsValue> ValueFromJson(const nlohmann::ordered_json& j) {
  if (j.is_null()) return AnalyticsValue{};
  if (j.is_boolean()) return AnalyticsValue{j.get<bool>()};
  if (j.is_number_integer()) return AnalyticsValue{j.get<int64_t>()};
  if (j.is_number()) return AnalyticsValue{j.get<double>()};
  if (j.is_string()) return AnalyticsValue{j.get<std::string>()};
  return std::nullopt;
}
}  // namespace

nlohmann::ordered_json AnalyticsEventData::ToJson() const {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Assigning by key keeps one entry per name: if a parameter is given twice, the later value
  // stands in the first one's place.
  for (const auto& [k, v] : Parameters) params[k] = ValueJson(v);
  nlohmann::ordered_json j;
  j["EventName"] = EventName;
  j["Parameters"] = std::move(params);
  j["Placement"] = Placement;
  j["ErrorMsg"] = ErrorMsg;
  j["Timestamp"] = Timestamp;
  j["UnixTime"] = UnixTime;
  return j;
}

std::optional<AnalyticsEventData> AnalyticsEventData::FromJson(const nlohmann::ordered_json& j) {
  // The contains test must precede the lookup, since reading a missing key of a const JSON object
  // is undefined.
  if (!j.is_object() || !j.contains("EventName") || !j["EventName"].is_string()) return std::nullopt;
  AnalyticsEventData e;
  e.EventName = j["EventName"].get<std::string>();
  auto text = [&](const char* key, std::string& out) {
    if (j.contains(key) && j[key].is_string()) out = j[key].get<std::string>();
  };
  text("Placement", e.Placement);
  text("ErrorMsg", e.ErrorMsg);
  text("Timestamp", e.Timestamp);
  if (j.contains("UnixTime") && j["UnixTime"].is_number_integer()) e.UnixTime = j["UnixTime"].get<int64_t>();
  if (j.contains("Parameters") && j["Parameters"].is_object()) {
    for (const auto& [k, v] : j["Parameters"].items()) {
      // A parameter of an unsupported type is left out and the rest of the event is kept.
      if (auto value = ValueFromJson(v)) e.Parameters.emplace_back(k, std::move(*value));
    }
  }
  return e;
}

std::string AnalyticsValueText(const AnalyticsValue& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int64_t x) const { return std::to_string(x); }
    // The shortest exact form is printed: 1.5 gives "1.5", where std::to_string would give
    // "1.500000".
    std::string operator()(double x) const { return fmt::format("{}", x); }
    std::string operator()(const std::string& x) const { return x; }
    std::string operator()(bool x) const { return x ? "True" : "False"; }
  };
  return std::visit(V{}, v);
}

nlohmann::ordered_json ParameterJson(const AnalyticsParameter& p) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, p.value);
}

}  // namespace rb
