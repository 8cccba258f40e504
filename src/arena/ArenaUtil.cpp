/*
 * Answers the arena's questions about hits, solid scenery and the visible screen. Damage lookups
 * go from a collider to its rigid body's object, then up the collider's own parents, stopping at
 * the first match. Screen size comes from the first source with a usable size, and CameraView()
 * builds on it to find the visible part of the world.
 */
#include "arena/ArenaUtil.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "fight/DamageTypes.h"
#include "fight/GameLayers.h"
#include "stickman/CharacterPart.h"

namespace rb::arena {

Quat Flat(float angleDeg) { return Quat::Euler(0, 90, angleDeg); }

namespace {
// The first match in component order wins. Components already marked for destruction are passed
// over, so a hit cannot land on something about to go.
IDamageable* OnObject(const GameObject& go) {
  for (const auto& c : go.components()) {
    if (c->IsDestroyRequested()) continue;
    if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
  }
  return nullptr;
}
}  // namespace

IDamageable* FindDamageable(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    if (IDamageable* d = OnObject(t->gameObject())) return d;
  }
  return nullptr;
}

IDamageable* FindDamageable(const Collider* c) {
  if (!c) return nullptr;
  if (Rigidbody* rb = c->attachedRigidbody()) {
    if (IDamageable* d = OnObject(rb->gameObject())) return d;
  }
  return FindDamageable(&c->gameObject());
}

// A null argument gives null, so the result of FindDamageable() can be passed straight in.
CharacterPart* AsBodyPart(IDamageable* d) { return dynamic_cast<CharacterPart*>(d); }

bool InsideScenery(const PhysicsWorld& physics, const Vec3& point) {
  // Kept between calls to reuse its memory; each call works on this one list, so the function must
  // not run on two threads at once.
  static std::vector<Collider*> found;  // one game thread
  physics.OverlapSphere(point, 0.01f, found, LayerMask::Everything(), TriggerQuery::Ignore);
  for (const Collider* c : found) {
    const GameObject& go = c->gameObject();
    // Other layers do not count as scenery, even when the shape is fixed.
    if (go.layer() != gamelayers::kDefault && go.layer() != gamelayers::kBorder) continue;
    // Fixed, or a platform the arena moves; bodies the physics moves (weapons, crates,
    // falling platforms) push a fighter out or are pushed away themselves.
    const Rigidbody* body = c->attachedRigidbody();
    if (body && !(body->isKinematic && go.CompareTag("Ground"))) continue;
    // The query reaches a little past a shape's faces; inside means the point itself.
    if (Vec3::Distance(c->ClosestPoint(point), point) < 1e-4f) return true;
  }
  return false;
}

Vec2 ScreenPixels() {
  // A device or camera reporting a zero side is treated as absent, which keeps the result positive
  // for callers that divide by it.
  if (RenderDevice* r = Services::Get().render) {
    if (r->Width() > 0 && r->Height() > 0) return {static_cast<float>(r->Width()), static_cast<float>(r->Height())};
  }
  if (Camera* c = Camera::main()) {
    if (c->screenWidth() > 0 && c->screenHeight() > 0) return {c->screenWidth(), c->screenHeight()};
  }
  return {1280, 720};
}

// `out` is left untouched when there is no camera.
bool CameraView(WorldRect& out) {
  Camera* c = Camera::main();
  if (!c) return false;
  const Vec2 px = ScreenPixels();
  out = c->ViewFor(px.x, px.y).VisibleWorld();
  return true;
}

}  // namespace rb::arena
