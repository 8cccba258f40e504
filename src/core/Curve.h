// A float curve of keyed values with Hermite interpolation, for authored tuning
// (stand force by head height, punch force over a swing, point target by level).
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rb {

struct CurveKey {
  float time = 0, value = 0;
  float inTangent = 0, outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) { SortKeys(); }
  // Straight segments between the points (tangents follow the slopes).
  static Curve Linear(const std::vector<std::pair<float, float>>& points);
  // Smooth curve through the points (tangents from neighbouring slopes).
  static Curve Smooth(const std::vector<std::pair<float, float>>& points);
  static Curve Constant(float v) { return Curve({{0, v, 0, 0}}); }

  // Value at t; clamped to the first and last key outside their range; 0 when empty.
  float Evaluate(float t) const;
  bool Empty() const { return keys_.empty(); }
  const std::vector<CurveKey>& Keys() const { return keys_; }
  void AddKey(const CurveKey& k) { keys_.push_back(k); SortKeys(); }

  // Reads {"linear": [[t,v],...]}, {"smooth": [[t,v],...]}, {"keys": [[t,v,in,out],...]}
  // or a bare number (a constant). Returns false and leaves the curve unchanged on bad input.
  bool FromJson(const nlohmann::json& j);

 private:
  void SortKeys();
  std::vector<CurveKey> keys_;
};

}  // namespace rb
