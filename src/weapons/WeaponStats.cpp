/*
 * Keeps one process-wide set of counters and one tracked stickman, both function-local statics
 * created on first use.
 */
#include "weapons/WeaponStats.h"

#include "stickman/CharacterInformation.h"

namespace rb {

WeaponStats& WeaponStats::Match() {
  static WeaponStats s;
  return s;
}

namespace {
Ref<CharacterInformation>& Tracked() {
  static Ref<CharacterInformation> r;
  return r;
}
}  // namespace

void WeaponStats::Track(CharacterInformation* stickman) { Tracked() = stickman; }

bool WeaponStats::IsTracked(const CharacterInformation* stickman) {
  if (!stickman) return false;
  // While one is set, any other stickman fails here, even if its IsPlayer is true.
  if (CharacterInformation* t = Tracked().Get()) return t == stickman;
  return stickman->IsPlayer();
}

}  // namespace rb
