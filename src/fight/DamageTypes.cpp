/*
 * Turns a damage source into fixed text, with "None" also standing for any value outside the enum.
 */
#include "fight/DamageTypes.h"

namespace rb {

const char* DamageSourceName(DamageSource s) {
  switch (s) {
    case DamageSource::None: return "None";
    case DamageSource::Punch: return "Punch";
    case DamageSource::Bullet: return "Bullet";
    case DamageSource::Explosion: return "Explosion";
    case DamageSource::Trap: return "Trap";
  }
  return "None";
}

}  // namespace rb
