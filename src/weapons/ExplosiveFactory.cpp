/*
 * Turns blast and crate definitions into templates, closures that build a fresh object in the
 * given world each time they run. Effects and nested templates are resolved once, when the
 * template is made, and captured by value with the definition, so the caller's definition need not
 * outlive the call. Crate data goes from JSON through CrateFromJson, which replaces unusable
 * numbers with defaults and a warning, into CrateTemplate, which hands the blast template to the
 * crate component. ApplyExplosion also serves Explosion components that are created elsewhere.
 */
#include "weapons/ExplosiveFactory.h"

#include <nlohmann/json.hpp>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "stickman/StayInDimension.h"
#include "weapons/BombCrate.h"
#include "weapons/Explosion.h"
#include "weapons/WeaponEffects.h"
#include "weapons/WeaponLayers.h"

namespace rb::weapons {

Template ExplosionEffectTemplate(const ExplosionDef& def, const std::string& where) {
  return OneShotTemplate("ExplosionEffect", ResolveEffect(def.look, where), def.sound, 1.0f);
}

// Leaves shooter, attacker and canDealDamage alone: who caused the blast is known only when it
// goes off. def.look and def.sound are not read here, so they must already be in particle.
void ApplyExplosion(Explosion& e, const ExplosionDef& def, const Template& particle) {
  e.particle = particle;
  e.layers = weaponlayers::kHitMask;
  e.screenShakeForce = def.screenShakeForce;
  e.damageRadius = def.damageRadius;
  e._knockbackTill = def.knockbackTill;
  e.knockBackRadius = def.knockBackRadius;
  e.knockBackStrength = def.knockBackStrength;
  e.damage = def.damage;
  e.damageMaxHealthPercent = def.damageMaxHealthPercent;
}

Template ExplosionTemplate(const ExplosionDef& def, const std::string& where) {
  Template particle = ExplosionEffectTemplate(def, where);
  Template t;
  t.name = "Explosion";
  t.build = [def, particle](World& w) -> GameObject& {
    GameObject& g = w.CreateObject("Explosion");
    ApplyExplosion(g.AddComponent<Explosion>(), def, particle);
    return g;
  };
  return t;
}

CrateDef CrateFromJson(const nlohmann::json& j, bool fused, const std::string& where) {
  CrateDef c;
  // Set before the early return, so that even a crate made wholly of defaults keeps the kind the
  // caller asked for.
  c.fused = fused;
  if (!j.is_object()) {
    log::Warn("{}: not an object; using the default crate", where);
    return c;
  }
  content::Read(j, "sprite", c.sprite, where);
  content::Read(j, "lightSprite", c.lightSprite, where);
  content::Read(j, "mass", c.mass, where);
  content::Read(j, "damageMaxHealthPercent", c.damageMaxHealthPercent, where);
  content::Read(j, "explodeAfter", c.explodeAfter, where);
  // A missing key keeps the default silently; a malformed one keeps it with a warning.
  auto point = [&](const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
      out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    } else {
      log::Warn("{}: \"{}\" is not [x, y]; keeping the default", where, key);
    }
  };
  point("size", c.size);
  point("lightPosition", c.lightPosition);
  // One bad value resets all three: mass 2 with size [0.04, 1] gives mass 1.5, size 0.7 by 0.7 and
  // a fuse of 3. A fuse of exactly 0 is accepted.
  if (c.mass <= 0.01f || c.size.x <= 0.05f || c.size.y <= 0.05f || c.explodeAfter < 0) {
    log::Warn("{}: a crate needs a mass, a size and a fuse of 0 or more; using the defaults", where);
    CrateDef d;
    c.mass = d.mass;
    c.size = d.size;
    c.explodeAfter = d.explodeAfter;
  }
  if (auto it = j.find("explosion"); it != j.end()) c.explosion = ExplosionFromJson(*it, where + " explosion");
  return c;
}

Template CrateTemplate(const CrateDef& def) {
  Template blast = ExplosionTemplate(def.explosion, def.sprite);
  Template t;
  t.name = def.fused ? "BombCrateFused" : "BombCrate";
  t.build = [def, blast](World& w) -> GameObject& {
    GameObject& g = w.CreateObject(def.fused ? "BombCrateFused" : "BombCrate");
    g.SetLayer(weaponlayers::kFree);
    auto& box = g.AddComponent<BoxCollider>();
    // The play plane is y-z, so the width goes on z and x is only a fixed depth: a size of (0.7,
    // 0.5) gives a box of (0.4, 0.5, 0.7).
    box.size = {0.4f, def.size.y, def.size.x};
    auto& rb = g.AddComponent<Rigidbody>();
    rb.mass = def.mass;
    // Keeps the crate in the play plane: it can move in y and z and tumble about x only.
    rb.constraints = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;
    g.AddComponent<CharacterStayInDimension>().type = CharacterStayInDimension::Type::position;
    auto& crate = g.AddComponent<BombCrate>();
    crate.explosion = blast;
    crate.damageMaxHealthPercent = def.damageMaxHealthPercent;
    crate.autoFuse = def.fused;
    crate.explodeAfter = def.explodeAfter;
    // The look faces the camera: its x axis along the screen.
    GameObject& look = w.CreateObject("Look", &g.transform());
    look.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    auto& sr = look.AddComponent<SpriteRenderer>();
    sr.sprite = def.sprite;
    sr.size = def.size;
    sr.sortingOrder = 2;
    if (def.fused && !def.lightSprite.empty()) {
      GameObject& light = w.CreateObject("FuseLight", &look.transform());
      // lightPosition is a fraction of the crate's size, measured from its centre, so the light
      // keeps its place when the size changes: 0.42 * 0.7 puts it 0.294 up.
      light.transform().SetLocalPosition({def.lightPosition.x * def.size.x, def.lightPosition.y * def.size.y, 0});
      auto& lr = light.AddComponent<SpriteRenderer>();
      lr.sprite = def.lightSprite;
      lr.sortingOrder = 3;
      auto& blink = g.AddComponent<FuseBlink>();
      blink.crate = &crate;
      blink.light = &lr;
    }
    return g;
  };
  return t;
}

Template CrateTemplate(bool fused) {
  // Loaded on the first call and kept for the rest of the run. A failed load becomes an empty
  // object, so both crates then take the missing-key path below.
  static const nlohmann::json file = [] {
    auto j = resources::LoadJson("weapons/explosives");
    return j ? *j : nlohmann::json::object();
  }();
  const char* key = fused ? "crateFused" : "crate";
  auto it = file.find(key);
  const std::string where = std::string("weapons/explosives.json ") + key;
  if (it == file.end()) {
    log::Warn("{}: missing; using the default crate", where);
    CrateDef d;
    d.fused = fused;
    return CrateTemplate(d);
  }
  return CrateTemplate(CrateFromJson(*it, fused, where));
}

}  // namespace rb::weapons
