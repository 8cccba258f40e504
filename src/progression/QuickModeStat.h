// The result of the last quick-mode match. The match driver writes it (None when a match
// is created, Win or Lose when it ends); the reward multipliers read it.
#pragma once

#include <cstdint>

namespace rb {

struct QuickModeStat {
  enum class QuickModeResult : int32_t { None = 0, Win = 1, Lose = 2 };
  QuickModeResult result = QuickModeResult::None;
};
using QuickModeResult = QuickModeStat::QuickModeResult;

// Holds the one shared result for the whole run.
struct QuickModeManager {
  static inline QuickModeStat stat;
};

}  // namespace rb
