// The game's one seedable random generator. Integer ranges exclude their upper end,
// float ranges include both ends. Same seed and same calls give the same numbers on
// every machine (xoshiro128**, no library distributions).
#pragma once

#include <cstdint>
#include <vector>

namespace rb {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // [min, max) for integers; returns min when max <= min.
  int Range(int min, int max);
  // [min, max] for floats (either order).
  float Range(float min, float max);
  // [0, 1] inclusive.
  float Value();
  bool Chance(float probability) { return Value() < probability; }
  template <typename T>
  void Shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Range(0, i + 1)]);
  }

  // The shared generator of the game's rules; the program seeds it from --seed.
  static Random& Global();
  // A second generator for what only looks or sounds different (pitch of a sound, spread
  // of sparks), so cosmetic changes never shift the fight's random numbers.
  static Random& Cosmetic();

 private:
  uint32_t s_[4];
};

}  // namespace rb
