/*
 * Builds float curves from points or JSON and evaluates them as cubic Hermite segments. Linear and
 * Smooth work out tangents and hand the keys to the constructor, which sorts them by time;
 * Evaluate's binary search relies on that order. FromJson fills local lists first and assigns the
 * curve only on success.
 */
#include "core/Curve.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace rb {

// Stable, so keys with equal times keep their given order and make a step: at that time, between
// other keys, Evaluate gives the later one's value.
void Curve::SortKeys() {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

// Equal slopes at both ends of a segment reduce the Hermite form to a straight line. Slopes are
// taken before the sort, so points must come in time order.
Curve Curve::Linear(const std::vector<std::pair<float, float>>& pts) {
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < pts.size(); ++i) {
    CurveKey k{pts[i].first, pts[i].second, 0, 0};
    if (i > 0) {
      float dt = pts[i].first - pts[i - 1].first;
      k.inTangent = dt != 0 ? (pts[i].second - pts[i - 1].second) / dt : 0;
    }
    if (i + 1 < pts.size()) {
      float dt = pts[i + 1].first - pts[i].first;
      k.outTangent = dt != 0 ? (pts[i + 1].second - pts[i].second) / dt : 0;
    }
    keys.push_back(k);
  }
  return Curve(std::move(keys));
}

Curve Curve::Smooth(const std::vector<std::pair<float, float>>& pts) {
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < pts.size(); ++i) {
    float tan = 0;
    // End points keep a flat tangent; (0,0), (1,3), (2,4) gives the middle one 4 / 2 = 2.
    if (i > 0 && i + 1 < pts.size()) {
      float dt = pts[i + 1].first - pts[i - 1].first;
      tan = dt != 0 ? (pts[i + 1].second - pts[i - 1].second) / dt : 0;
    }
    keys.push_back({pts[i].first, pts[i].second, tan, tan});
  }
  return Curve(std::move(keys));
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The range checks above leave a key on both sides of t, so neither `it` nor `it - 1` runs off
  // the list.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  const CurveKey& b = *it;
  const CurveKey& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time; dt scales them to the 0..1 segment.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

bool Curve::FromJson(const nlohmann::json& j) {
  try {
    if (j.is_number()) {
      *this = Constant(j.get<float>());
      return true;
    }
    if (!j.is_object()) return false;
    auto readPairs = [](const nlohmann::json& arr, std::vector<std::pair<float, float>>& out) {
      if (!arr.is_array()) return false;
      for (const auto& p : arr) {
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return false;
        out.emplace_back(p[0].get<float>(), p[1].get<float>());
      }
      return !out.empty();
    };
    std::vector<std::pair<float, float>> pts;
    // The first form present decides: a malformed "linear" fails without trying the others.
    if (j.contains("linear")) {
      if (!readPairs(j["linear"], pts)) return false;
      *this = Linear(pts);
      return true;
    }
    if (j.contains("smooth")) {
      if (!readPairs(j["smooth"], pts)) return false;
      *this = Smooth(pts);
      return true;
    }
    if (j.contains("keys") && j["keys"].is_array()) {
      std::vector<CurveKey> keys;
      for (const auto& k : j["keys"]) {
        if (!k.is_array() || k.size() < 2) return false;
        CurveKey key;
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        // Shorter keys get flat tangents; a text value makes get throw, which ends in false.
        if (k.size() >= 4) {
          key.inTangent = k[2].get<float>();
          key.outTangent = k[3].get<float>();
        }
        keys.push_back(key);
      }
      *this = Curve(std::move(keys));
      return true;
    }
  } catch (const std::exception&) {
    return false;
  }
  return false;
}

}  // namespace rb
