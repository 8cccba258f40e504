// Kinds of daily missions, achievements and in-game missions. The member's name is also
// its text in stored keys.
#pragma once

#include <cstdint>

namespace rb {

enum class MissionType : int32_t {
  Login = 0,
  Kill,
  DealDamage,
  CompleteDaily,
  Headshot,
  PickupWeapon,
  EarnCoin,
  CompleteLevel,
};
constexpr int kMissionTypeCount = 8;
const char* MissionTypeName(MissionType t);

}  // namespace rb
