/*
 * Launches a damageable that touches the pad, then plays the sound and the squash. The checks run
 * in order, and a contact without a damageable returns before it can use up the cooldown.
 */
#include "arena/Spring.h"

#include "arena/ArenaUtil.h"
#include "arena/TrapHits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/AudioSource.h"
#include "engine/scene/World.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterPart.h"

namespace rb {

void Spring::OnCollisionBegin(const Collision& c) {
  if (!canInteract) return;
  IDamageable* d = arena::FindDamageable(c.collider);
  if (!d) return;
  const float now = static_cast<float>(world().time().time());
  if (now - lastTimeHit < 0.5f) return;
  lastTimeHit = now;
  const Vec3 up = transform().up();
  const Vec3 point = c.contactCount > 0 ? c.GetContact(0).point : c.gameObject->transform().position();
  d->Impact(nullptr, up * force, point);
  // A body part takes the full impulse itself, and its whole character shares in a fifth of it:
  // 1280 at the default force of 6400.
  if (CharacterPart* part = arena::AsBodyPart(d); part && part->info) {
    part->info->AddForceAllRigid(up * (force * 0.2f), ForceMode::Impulse);
  }
  arena::RecordTrapHit("Spring");
  if (hitSound) hitSound->Play();
  if (ts) {
    Transform* t = ts;
    // Two tweens would otherwise write the same scale during a quick second launch.
    if (squash_) world().tweens().Kill(squash_);
    TweenSpec tween;
    tween.duration = 0.25f;
    tween.ease = Ease::OutBack;
    squash_ = world().tweens().Start(
        tween, [t](float p) { t->SetLocalScale({1, 0.55f + 0.45f * p, 1}); }, &t->gameObject());
  }
}

}  // namespace rb
