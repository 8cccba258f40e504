/*
 * Shared steering that turns a decision to aim, run or jump into calls on a stickman's components,
 * whose pointers may be null for running.
 */
#include "stickman/Steering.h"

#include "engine/scene/GameObject.h"
#include "fight/MatchContext.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterInformation.h"
#include "stickman/Locomotion.h"

namespace rb::steer {

void AimAtNearest(CharacterInformation& me, AimHelper& aim, const CharacterRotation* rotation,
                  const MatchContext* match) {
  CharacterInformation* best = nullptr;
  // Also the range limit: fighters 1000 units away or more are ignored.
  float bestDist = 1000;
  if (match) {
    Vec3 mine = me.GetPlayerPosition();
    for (auto& r : match->Fighters()) {
      CharacterInformation* c = r.Get();
      if (!c || c == &me || !c->isAlive || !c->gameObject().activeInHierarchy()) continue;
      float d = Vec3::Distance(mine, c->GetPlayerPosition());
      if (d < bestDist) {
        bestDist = d;
        best = c;
      }
    }
  }
  if (best) {
    aim.TargetAim(best->GetPlayerPosition());
  } else if (aim.aimPosition) {
    bool right = rotation && rotation->lookingRight;
    // Without a target, aims 10 units straight ahead, where right is -z.
    aim.TargetAim(aim.aimPosition->position() + Vec3(0, 0, right ? -10.0f : 10.0f));
  }
}

void Run(int direction, CharacterStep* step, CharacterMovement* movement) {
  if (direction == 0) {
    if (step) step->StopRunAnimation();
    return;
  }
  if (step) step->PlayRunAnimation();
  if (movement) movement->Move(static_cast<float>(direction));
}

bool Jump(CharacterInformation& c, CharacterMovement& movement) {
  // Ground touched more recently than the wall makes the remembered wall stale.
  if (c.sinceGrounded < c.sinceWall) c.wallNormal = Vec3();
  int tick = 1;
  // With no ground now or within 0.2 s and no wall, the jump must use up an air jump. A ground
  // jump sets jumpTick to 1, one air jump lowers it to 0, and the next is refused.
  if (!c.isGrounded && !(c.sinceGrounded < 0.2f) && c.wallNormal.SqrLength() < 1e-10f) {
    if (c.jumpTick <= 0) return false;
    tick = c.jumpTick - 1;
  }
  c.sinceJumped = 0;
  // Ends the 0.2 s grace period, so a quick second press counts as an air jump.
  c.sinceGrounded = 1;
  c.sinceWall = 1;
  c.jumpTick = tick;
  movement.Jump(false, false);
  return true;
}

}  // namespace rb::steer
