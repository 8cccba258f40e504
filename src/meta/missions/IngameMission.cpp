/*
 * Computes the target and reward of a match goal from the playing level, linearly for the target
 * and exponentially for the reward.
 */
#include "meta/missions/IngameMission.h"

#include "meta/missions/MissionNumbers.h"
#include "progression/GameCalculator.h"

namespace rb {

int64_t IngameMission::GetAmount() const {
  if (type == MissionType::CompleteLevel) return currentPlayingLevel;
  // At level 10 the scale is 1.5, so a base target of 30 becomes 45.
  const float scale = static_cast<float>(currentPlayingLevel) * 0.05f + 1.0f;
  return missionnumbers::TruncateToInt64(scale * static_cast<float>(baseAmount));
}

int64_t IngameMission::GetReward() const {
  return missionnumbers::TruncateToInt64(PowF(1.015f, static_cast<float>(currentPlayingLevel)) * static_cast<float>(baseReward));
}

std::string IngameMission::PrepKey() const { return std::string("InGameMission_") + MissionTypeName(type); }

}  // namespace rb
