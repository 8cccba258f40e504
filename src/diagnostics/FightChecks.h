// The health checks every simulated fight runs after each frame: bodies gone non-finite,
// parts (and held weapons) off the play plane, and the longest a fighter's hip stayed out
// of the camera's view.
#pragma once

#include <cstdint>
#include <span>

#include "engine/scene/Object.h"

namespace rb {

class CharacterInformation;

namespace sim {

struct FightChecks {
  uint64_t nanEvents = 0;
  uint64_t planeViolations = 0;
  double maxSecondsOutOfView = 0;
  // Adds this frame's faults of `fighters` (empty slots are passed over).
  void Check(std::span<const Ref<CharacterInformation>> fighters);
};

}  // namespace sim
}  // namespace rb
