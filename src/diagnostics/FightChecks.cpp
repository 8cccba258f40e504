/*
 * Accumulates fight faults: Check visits each fighter's bodies and held weapon, and never resets
 * the totals, so they cover all calls on the same object.
 */
#include "diagnostics/FightChecks.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "weapons/WeaponBase.h"

namespace rb::sim {

void FightChecks::Check(std::span<const Ref<CharacterInformation>> fighters) {
  for (const Ref<CharacterInformation>& r : fighters) {
    CharacterInformation* c = r.Get();
    if (!c) continue;
    if (c->characterHealth) maxSecondsOutOfView = std::max(maxSecondsOutOfView, double{c->characterHealth->secondsOutOfView});
    for (Rigidbody* rb : c->rigidbodies) {
      if (!rb) continue;
      Vec3 p = rb->transform().position();
      if (!p.IsFinite() || !rb->velocity().IsFinite()) ++nanEvents;
      // Counted per body and per call, so three parts off the plane for two frames add six. A NaN
      // x fails this comparison and counts only above.
      if (std::fabs(p.x) > 0.01f) ++planeViolations;
    }
    if (c->characterFighting) {
      if (WeaponBase* w = c->characterFighting->equippingWeapon.Get()) {
        if (std::fabs(w->transform().position().x) > 0.01f) ++planeViolations;
      }
    }
  }
}

}  // namespace rb::sim
