/*
 * Gives each mission type its stored text, so changing a string here would cut off progress saved
 * under the old one; an unlisted value gives an empty string.
 */
#include "fight/MissionType.h"

namespace rb {

const char* MissionTypeName(MissionType t) {
  switch (t) {
    case MissionType::Login: return "Login";
    case MissionType::Kill: return "Kill";
    case MissionType::DealDamage: return "DealDamage";
    case MissionType::CompleteDaily: return "CompleteDaily";
    case MissionType::Headshot: return "Headshot";
    case MissionType::PickupWeapon: return "PickupWeapon";
    case MissionType::EarnCoin: return "EarnCoin";
    case MissionType::CompleteLevel: return "CompleteLevel";
  }
  return "";
}

}  // namespace rb
