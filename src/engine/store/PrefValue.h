// One stored preference value and the cache that holds every row of a profile.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace rb::store {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "preferences are 32-bit ints and floats");

using PrefValue = std::variant<int, float, std::string>;

// The names written to the `kind` column.
inline constexpr const char* kKindInt = "int";
inline constexpr const char* kKindFloat = "float";
inline constexpr const char* kKindString = "string";

inline const char* KindName(const PrefValue& v) {
  switch (v.index()) {
    case 0: return kKindInt;
    case 1: return kKindFloat;
    default: return kKindString;
  }
}

inline uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Floats compare by their bits: 0 and -0 differ, and a NaN equals the same NaN, so a
// "nothing changed" check never skips a write that would change what reads back.
inline bool SamePref(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) return FloatBits(*fa) == FloatBits(std::get<float>(b));
  return a == b;
}

// Transparent hashing lets reads look a std::string_view key up without building a string.
struct PrefKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

}  // namespace rb::store
