#include "arena/TouchDamage.h"

#include "arena/ArenaUtil.h"
#include "arena/TrapHits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "stickman/CharacterPart.h"

namespace rb {

void TouchDamage::Hit(const Collision& c, float amount, bool counts) {
  CharacterPart* part = arena::AsBodyPart(arena::FindDamageable(c.collider));
  if (!part) return;
  DamageInformation info(amount, false, false, DamageSource::Trap);
  // The push is the surface's up vector: length 1, under the body parts' push threshold,
  // so the surface hurts without throwing anyone.
  part->Damage(info, nullptr, nullptr, transform().up(), part->transform().position());
  if (counts) arena::RecordTrapHit("TouchDamage");
}

}  // namespace rb
