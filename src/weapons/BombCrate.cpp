#include "weapons/BombCrate.h"

#include <cmath>

#include "core/Random.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "weapons/Explosion.h"

namespace rb {

void BombCrate::OnCreate() {
  timeSpawn = world().time().time();
  explodeAfter *= Random::Global().Range(0.9f, 1.1f);
}

void BombCrate::OnPhysicsStep() {
  if (autoFuse && world().time().time() > timeSpawn + explodeAfter) Blow();
}

void BombCrate::Blow() {
  if (exploded) return;
  exploded = true;
  if (explosion) {
    // At the top of the scene: the blast outlives the crate and its spawner.
    GameObject& g = world().Instantiate(explosion, transform().position(), Quat::Identity(), nullptr);
    if (Explosion* e = g.GetComponent<Explosion>()) e->Set(nullptr, nullptr, 0, damageMaxHealthPercent);
  }
  world().Destroy(&gameObject());
}

void FuseBlink::OnFrame() {
  if (!crate || !light) return;
  const double now = world().time().time();
  const double left = crate->timeSpawn + crate->explodeAfter - now;
  // From two blinks a second to ten in the last second.
  const double rate = left > 1 ? 2.0 : 10.0;
  light->visible = std::fmod(now * rate, 1.0) < 0.5;
}

}  // namespace rb
