/*
 * Builds projectile templates in two stages. ProjectileTemplate first resolves sprites, effects
 * and blasts once into a Shared record; the closure it returns then assembles body, collider, kind
 * component, optional rocket parts and look for each projectile. All projectiles of a template
 * point to the same record, so nothing belonging to a single projectile may be kept in it.
 * Explosive bullets hold a template of their blast, while grenades get a real but inactive blast
 * object as a child.
 */
#include "weapons/ProjectileFactory.h"

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "stickman/PlayRandomSound.h"
#include "weapons/BulletKinds.h"
#include "weapons/Explosion.h"
#include "weapons/ExplosiveFactory.h"
#include "weapons/Grenade.h"
#include "weapons/ProjectileLook.h"
#include "weapons/RotateMuzzle.h"
#include "weapons/WeaponEffects.h"
#include "weapons/WeaponLayers.h"

namespace rb::weapons {

namespace {

// Everything a projectile of one kind shares, made once.
struct Shared {
  ProjectileDef def;
  // Drawn from the look's length, width and color; used when the look names no sprite.
  std::shared_ptr<VectorSprite> streak;
  Template hit;
  Template blast;        // explosive kinds
  Template blastEffect;  // grenades carry their blast
  // Stays null when the look has no smoke, which AddLook tests for.
  EffectLayers smoke;
};

// These kinds bounce as real bodies: they get bounciness, friction, continuous collision and the
// loose-object layer. The others get none of these.
bool IsPhysical(ProjectileKind k) {
  return k == ProjectileKind::Counter || k == ProjectileKind::Bounce || k == ProjectileKind::Grenade;
}

// Adds exactly one Bullet or subclass and sets only the fields particular to that kind; the caller
// fills in the common ones through the returned base reference.
Bullet& AddKind(GameObject& g, const Shared& s) {
  switch (s.def.kind) {
    case ProjectileKind::Explosive: {
      auto& b = g.AddComponent<ExplosionBullet>();
      b._explosion = s.blast;
      b.bounceSound = AddSound(g, s.def.bounceSound, false);
      return b;
    }
    case ProjectileKind::Counter: {
      auto& b = g.AddComponent<CounterBullet>();
      b.bounceSound = AddSound(g, s.def.bounceSound, false);
      return b;
    }
    case ProjectileKind::Bounce: {
      auto& b = g.AddComponent<BounceBullet>();
      b.lifeTime = s.def.lifeTime;
      return b;
    }
    case ProjectileKind::Grenade: {
      auto& b = g.AddComponent<Grenade>();
      b.fuseTime = s.def.fuseTime;
      b.boomOnContact = s.def.boomOnContact;
      b.bounceSound = AddSound(g, s.def.bounceSound, false);
      return b;
    }
    case ProjectileKind::Bullet: break;
  }
  // Plain bullets leave the switch by break and need no extra data.
  return g.AddComponent<Bullet>();
}

void AddLook(World& w, GameObject& g, Bullet& b, const Shared& s) {
  const ProjectileLook& look = s.def.look;
  // The look's x axis runs along the flight so that its sprite lies in the play plane.
  GameObject& holder = w.CreateObject("Look", &g.transform());
  holder.transform().SetLocalRotation(Quat::Euler(0, -90, 0));
  b.particleHolder = &holder;
  auto& sr = holder.AddComponent<SpriteRenderer>();
  sr.sortingLayerName = "Foreground";
  sr.sortingOrder = 5;
  if (!look.sprite.empty()) {
    sr.sprite = look.sprite;
    sr.size = {look.spriteScale, look.spriteScale};
  } else {
    sr.ownSprite = s.streak;
  }
  if (look.trailLength > 0) {
    GameObject& trail = w.CreateObject("Trail", &holder.transform());
    auto& line = trail.AddComponent<LineRenderer>();
    line.sortingLayerName = "Foreground";
    line.sortingOrder = 4;
    line.startWidth = look.trailWidth;
    // The trail narrows to 0.3 of its starting width, 0.1 to 0.03 for example, while its color
    // fades to transparent.
    line.endWidth = look.trailWidth * 0.3f;
    line.startColor = look.trailColor;
    line.endColor = look.trailColor.WithAlpha(0);
    auto& t = trail.AddComponent<ProjectileTrail>();
    t.line = &line;
    t.body = b.rigid ? b.rigid : g.GetComponent<Rigidbody>();
    t.length = look.trailLength;
  }
  if (s.smoke && !s.smoke->empty()) {
    GameObject& smoke = w.CreateObject("Smoke", &holder.transform());
    AddEffect(w, smoke, *s.smoke, true, "Ground", 0);
  }
}

}  // namespace

Template ProjectileTemplate(const ProjectileDef& def, const std::string& where) {
  // Held by shared_ptr because the closure outlives this call; copies of the template share the
  // record instead of copying it.
  auto s = std::make_shared<Shared>();
  s->def = def;
  s->streak = StreakSprite(def.look.length, def.look.width, def.look.color);
  s->hit = OneShotTemplate("HitEffect", ResolveEffect(def.hit, where + " hit effect"), def.hitSound, 0.8f);
  // A blast is made only for the kind that uses it. A grenade needs just the effect, since its
  // Explosion component is built along with it.
  if (def.kind == ProjectileKind::Explosive) s->blast = ExplosionTemplate(def.explosion, where + " explosion");
  if (def.kind == ProjectileKind::Grenade) s->blastEffect = ExplosionEffectTemplate(def.explosion, where + " explosion");
  if (def.look.smoke) s->smoke = ResolveEffect(*def.look.smoke, where + " smoke");

  Template t;
  t.name = std::string(ProjectileKindName(def.kind)) + "Projectile";
  t.build = [s](World& w) -> GameObject& {
    const ProjectileDef& d = s->def;
    const bool physical = IsPhysical(d.kind);
    GameObject& g = w.CreateObject("Projectile");
    // Bodies that bounce collide like loose things until their firer's layer is known.
    g.SetLayer(physical ? weaponlayers::kFree : weaponlayers::kProjectile);
    auto& col = g.AddComponent<SphereCollider>();
    col.radius = d.radius;
    col.material.bounciness = physical ? d.bounciness : 0;
    col.material.friction = physical ? 0.2f : 0;
    auto& rb = g.AddComponent<Rigidbody>();
    rb.mass = d.mass;
    rb.useGravity = d.gravity;
    rb.angularDrag = 0.5f;
    // Keeps flight in the y-z play plane, with spin about x only.
    rb.constraints = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;
    // Continuous detection keeps a fast bouncing body from passing through a thin wall between two
    // steps.
    rb.collisionDetection = physical ? CollisionDetection::Continuous : CollisionDetection::Discrete;
    Bullet& b = AddKind(g, *s);
    b.rigid = &rb;
    b.hitpar = s->hit;
    // Without hitScenery only the fighters' layers count as hits.
    b.hitLayerMask = d.hitScenery ? weaponlayers::kHitMask : LayerMask(weaponlayers::kFighters);
    b.speed = d.speed;
    b.scanRadius = d.scanRadius;
    b.force = d.force;
    b.AOERadius = d.AOERadius;
    b.rotateHit = d.rotateHit;
    b.physicalBody = physical;
    // An acceleration of 0 or less leaves out both components, and maxVelocity then has no effect.
    if (d.acceleration > 0) {
      auto& a = g.AddComponent<AccelerationBullet>();
      a.rigid = &rb;
      a.acceleration = d.acceleration;
      a.maxVelocity = d.maxVelocity;
      g.AddComponent<Rocket>();
    }
    if (d.kind == ProjectileKind::Grenade) {
      GameObject& e = w.CreateObject("Explosion", &g.transform());
      // Switched off before the Explosion is added, so the blast does not act until Boom activates
      // it.
      e.SetActive(false);
      auto& ex = e.AddComponent<Explosion>();
      ApplyExplosion(ex, d.explosion, s->blastEffect);
      // The cast holds because AddKind returned a Grenade for this same kind.
      static_cast<Grenade&>(b).explode = &ex;
    }
    // Comes after b.rigid is set, since the trail takes its body from there.
    AddLook(w, g, b, *s);
    return g;
  };
  return t;
}

}  // namespace rb::weapons
