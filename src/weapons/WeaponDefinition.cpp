/*
 * Turns a weapon's JSON into a WeaponDef that starts out filled with defaults, so a file needs to
 * name only what differs. FromJson walks the blocks in order, and small readers for numbers,
 * points, colours and names each overwrite one field when the value is acceptable. A bad value is
 * logged with the file it came from and costs only that field, not the whole weapon. Some defaults
 * are derived from fields read earlier, such as the second muzzle and the pointer's origin, so the
 * order of the reads matters.
 */
#include "weapons/WeaponDefinition.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/ContentJson.h"
#include "core/Log.h"

namespace rb::weapons {

using nlohmann::json;

// Gives back the same words that the kModes table in FromJson accepts; a mode added or renamed
// must change in both places. A value outside the enum gives "?".
const char* FiringModeName(FiringMode m) {
  switch (m) {
    case FiringMode::Rifle: return "rifle";
    case FiringMode::Singleshot: return "single";
    case FiringMode::Burstshot: return "burst";
    case FiringMode::MultishotSpread: return "spread";
    case FiringMode::DoubleShoot: return "double";
    case FiringMode::ChargeSingleshot: return "charge";
    case FiringMode::LaserCannon: return "laser";
  }
  return "?";
}

// The counterpart of the kKinds table in FromJson, to be kept in step with it.
const char* ProjectileKindName(ProjectileKind k) {
  switch (k) {
    case ProjectileKind::Bullet: return "bullet";
    case ProjectileKind::Explosive: return "explosive";
    case ProjectileKind::Counter: return "counter";
    case ProjectileKind::Bounce: return "bounce";
    case ProjectileKind::Grenade: return "grenade";
  }
  return "?";
}

namespace {

// Null means that j is not an object or lacks the key; a key holding a JSON null is still found.
// The pointer leads into j, so it lasts only as long as j is alive and unchanged.
const json* Field(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A number within [lo, hi]; anything else is logged and the default stays.
void Num(const json& j, const char* key, float& out, float lo, float hi, const std::string& where) {
  // Read into a copy, so that a value out of range never reaches out. Both limits are themselves
  // allowed.
  float v = out;
  if (!content::Read(j, key, v, where)) return;
  if (v < lo || v > hi) {
    log::Warn("{}: \"{}\" = {} is outside {}..{}; keeping {}", where, key, v, lo, hi, out);
    return;
  }
  out = v;
}

void Int(const json& j, const char* key, int& out, int lo, int hi, const std::string& where) {
  int v = out;
  if (!content::Read(j, key, v, where)) return;
  // Refused, not clamped: a brustCount of 25 against 1..20 keeps the default and does not become
  // 20.
  if (v < lo || v > hi) {
    log::Warn("{}: \"{}\" = {} is outside {}..{}; keeping {}", where, key, v, lo, hi, out);
    return;
  }
  out = v;
}

void Text(const json& j, const char* key, std::string& out, const std::string& where) { content::Read(j, key, out, where); }

void Flag(const json& j, const char* key, bool& out, const std::string& where) { content::Read(j, key, out, where); }

void Point(const json& j, const char* key, Vec2& out, const std::string& where) {
  const json* v = Field(j, key);
  if (!v) return;
  // The size is checked before the elements are touched, and their types before they are
  // converted.
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number()) {
    Vec2 p{(*v)[0].get<float>(), (*v)[1].get<float>()};
    // Both parts must pass or neither is taken: [3, 12] leaves the whole point at its default, and
    // so does [3, 10], as the limit itself is excluded.
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 10 && std::fabs(p.y) < 10) {
      out = p;
      return;
    }
  }
  log::Warn("{}: \"{}\" is {}, not a point [x, y] within 10 units; keeping the default", where, key, v->dump());
}

void Colour(const json& j, const char* key, Color& out, const std::string& where) {
  const json* v = Field(j, key);
  if (!v) return;
  // Parsed into a local colour, so that text which fails to parse cannot leave out half changed.
  Color c;
  if (v->is_string() && Color::FromHex(v->get<std::string>().c_str(), c)) {
    out = c;
    return;
  }
  log::Warn("{}: \"{}\" is {}, not a colour \"#RRGGBB(AA)\"; keeping the default", where, key, v->dump());
}

// Matches a string against a table of names, exactly and with regard to case: "rifle" is found,
// "Rifle" is not. The table's size is deduced, so it can grow without a change here. A missing key
// keeps the default silently, while an unknown name is logged with the list of valid ones.
template <typename E, size_t N>
void Choice(const json& j, const char* key, E& out, const std::pair<const char*, E> (&names)[N], const std::string& where) {
  const json* v = Field(j, key);
  if (!v) return;
  if (v->is_string()) {
    for (const auto& [name, value] : names) {
      if (v->get<std::string>() == name) {
        out = value;
        return;
      }
    }
  }
  std::string all;
  for (const auto& n : names) all += std::string(all.empty() ? "" : ", ") + n.first;
  log::Warn("{}: \"{}\" is {}, not one of {}; keeping the default", where, key, v->dump(), all);
}

const json& Object(const json& j, const char* key, const std::string& where) {
  // Static because a reference to it is returned. In an empty object every key is missing, so
  // callers can read an absent block like a present one and keep their defaults.
  static const json kEmpty = json::object();
  const json* v = Field(j, key);
  if (!v) return kEmpty;
  if (!v->is_object()) {
    log::Warn("{}: \"{}\" is not an object; ignored", where, key);
    return kEmpty;
  }
  return *v;
}

}  // namespace

// Starts from the fallback and overlays what is given. The short form, a bare string, changes only
// the preset: with a fallback of scale 2, the new preset is shown at scale 2 too. The object form
// can also change scale and colour, each on its own.
EffectDef EffectFromJson(const json& j, const EffectDef& fallback, const std::string& where) {
  EffectDef e = fallback;
  if (j.is_string()) {
    e.preset = j.get<std::string>();
    return e;
  }
  if (!j.is_object()) {
    log::Warn("{}: an effect is {}, not a preset name or an object; keeping the default", where, j.dump());
    return e;
  }
  Text(j, "preset", e.preset, where);
  Num(j, "scale", e.scale, 0.05f, 20, where);
  if (const json* c = Field(j, "color")) {
    Color col;
    if (c->is_string() && Color::FromHex(c->get<std::string>().c_str(), col)) {
      // A colour that does not parse leaves the one from the fallback in place.
      e.color = col;
    } else {
      log::Warn("{}: \"color\" is {}, not a colour \"#RRGGBB(AA)\"; keeping the preset's", where, c->dump());
    }
  }
  return e;
}

// Starts from ExplosionDef's own defaults and reads each number within its range. A radius,
// strength or damage may be 0, which the range accepts, but knockbackTill must be at least 0.001.
ExplosionDef ExplosionFromJson(const json& j, const std::string& where) {
  ExplosionDef e;
  Num(j, "damageRadius", e.damageRadius, 0, 50, where);
  Num(j, "knockBackRadius", e.knockBackRadius, 0, 50, where);
  Num(j, "knockBackStrength", e.knockBackStrength, 0, 1e6f, where);
  Num(j, "screenShakeForce", e.screenShakeForce, 0, 100, where);
  Num(j, "knockbackTill", e.knockbackTill, 0.001f, 10, where);
  Num(j, "damage", e.damage, 0, 1e6f, where);
  Num(j, "damageMaxHealthPercent", e.damageMaxHealthPercent, 0, 10, where);
  // The longer place name tells in a warning which effect of the file is meant.
  if (const json* l = Field(j, "look")) e.look = EffectFromJson(*l, e.look, where + " explosion look");
  Text(j, "sound", e.sound, where);
  return e;
}

// Builds the definition from top to bottom and returns one in every case: a file that is not an
// object gives the defaults with the source filled in. The numbers of all modes and projectile
// kinds are read whatever mode and kind are chosen, so a block that does not fit the mode is still
// checked and stored.
WeaponDef WeaponDef::FromJson(const json& j, const std::string& source) {
  WeaponDef d;
  d.source = source;
  if (!j.is_object()) {
    log::Error("{}: a weapon file must hold an object; using a plain pistol", source);
    return d;
  }
  static const std::pair<const char*, FiringMode> kModes[] = {
      {"rifle", FiringMode::Rifle},     {"single", FiringMode::Singleshot},        {"burst", FiringMode::Burstshot},
      {"spread", FiringMode::MultishotSpread}, {"double", FiringMode::DoubleShoot}, {"charge", FiringMode::ChargeSingleshot},
      {"laser", FiringMode::LaserCannon}};
  Choice(j, "mode", d.mode, kModes, source);

  const json& fire = Object(j, "fire", source);
  Int(fire, "brustCount", d.brustCount, 1, 20, source);
  Num(fire, "delayBetweenBurst", d.delayBetweenBurst, 0, 2, source);
  Int(fire, "shootCount", d.shootCount, 1, 20, source);
  Num(fire, "angleSpread", d.angleSpread, 0, 90, source);
  Num(fire, "angle", d.angle, -90, 90, source);
  Num(fire, "chargeTime", d.chargeTime, 0, 5, source);

  const json& body = Object(j, "body", source);
  Text(body, "sprite", d.sprite, source);
  Point(body, "size", d.colliderSize, source);
  // One thin side replaces both: a size of [0.3, 0.01] becomes 0.5 x 0.14, not 0.3 x 0.14.
  // Negative sides are caught here too, since Point lets them through.
  if (d.colliderSize.x <= 0.02f || d.colliderSize.y <= 0.02f) {
    log::Warn("{}: the body is too small; using 0.5 x 0.14", source);
    d.colliderSize = {0.5f, 0.14f};
  }
  Point(body, "center", d.colliderCenter, source);
  Num(body, "mass", d.mass, 0.05f, 20, source);
  Point(j, "muzzle", d.muzzle, source);
  // Needs the muzzle already read: a muzzle at [0.4, 0.1] puts the second at [0.4, 0.02] unless
  // the file gives its own.
  d.muzzle2 = {d.muzzle.x, d.muzzle.y - 0.08f};
  Point(j, "muzzle2", d.muzzle2, source);

  // The presence of the object is the switch: an empty one is enough to turn the barrel on with
  // its defaults, and a value of another type is passed over without a warning.
  if (const json* b = Field(j, "barrel"); b && b->is_object()) {
    d.barrel.enabled = true;
    Text(*b, "sprite", d.barrel.sprite, source);
    Point(*b, "position", d.barrel.position, source);
    Num(*b, "rotateSpeed", d.barrel.rotateSpeed, 0, 1e5f, source);
  }
  if (const json* p = Field(j, "laserPointer"); p && p->is_object()) {
    d.pointer.enabled = true;
    // Set before the object's own origin is read, so a pointer without one starts at the muzzle.
    d.pointer.origin = d.muzzle;
    Point(*p, "origin", d.pointer.origin, source);
    Num(*p, "maxDistance", d.pointer.maxDistance, 0.1f, 200, source);
    Colour(*p, "color", d.pointer.color, source);
    Num(*p, "width", d.pointer.width, 0.001f, 1, source);
  }
  if (const json* f = Field(j, "muzzleFlash")) d.muzzleFlash = EffectFromJson(*f, d.muzzleFlash, source + " muzzle flash");

  const json& sounds = Object(j, "sounds", source);
  Text(sounds, "fire", d.fireSound, source);
  Text(sounds, "equip", d.equipSound, source);
  Text(sounds, "charge", d.chargeSound, source);
  if (const json* p = Field(sounds, "pitch")) {
    // The order of the tests protects the conversions that follow them. Low and high may be equal,
    // which gives a single pitch: [1, 1] passes, while [1.2, 0.9] is refused as a whole.
    if (p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number() && (*p)[0].get<float>() > 0.1f &&
        (*p)[1].get<float>() >= (*p)[0].get<float>() && (*p)[1].get<float>() < 4) {
      d.pitchLow = (*p)[0].get<float>();
      d.pitchHigh = (*p)[1].get<float>();
    } else {
      log::Warn("{}: \"pitch\" is {}, not [low, high] with 0.1 < low <= high < 4; keeping the default", source, p->dump());
    }
  }

  // A reference, so the reads below fill d itself.
  ProjectileDef& pr = d.projectile;
  const json& pj = Object(j, "projectile", source);
  static const std::pair<const char*, ProjectileKind> kKinds[] = {{"bullet", ProjectileKind::Bullet},
                                                                  {"explosive", ProjectileKind::Explosive},
                                                                  {"counter", ProjectileKind::Counter},
                                                                  {"bounce", ProjectileKind::Bounce},
                                                                  {"grenade", ProjectileKind::Grenade}};
  Choice(pj, "kind", pr.kind, kKinds, source);
  Num(pj, "speed", pr.speed, 0, 1000, source);
  Num(pj, "scanRadius", pr.scanRadius, 0.01f, 5, source);
  Num(pj, "force", pr.force, 0, 1e6f, source);
  Num(pj, "AOERadius", pr.AOERadius, 0, 20, source);
  Flag(pj, "rotateHit", pr.rotateHit, source);
  Num(pj, "radius", pr.radius, 0.01f, 2, source);
  Num(pj, "mass", pr.mass, 0.001f, 20, source);
  Flag(pj, "gravity", pr.gravity, source);
  Num(pj, "bounciness", pr.bounciness, 0, 1, source);
  Num(pj, "acceleration", pr.acceleration, 0, 10, source);
  Num(pj, "maxVelocity", pr.maxVelocity, 0, 1000, source);
  Num(pj, "lifeTime", pr.lifeTime, 0, 60, source);
  Num(pj, "fuseTime", pr.fuseTime, 0, 60, source);
  Flag(pj, "boomOnContact", pr.boomOnContact, source);
  Flag(pj, "hitScenery", pr.hitScenery, source);
  const json& look = Object(pj, "look", source);
  Text(look, "sprite", pr.look.sprite, source);
  Num(look, "spriteScale", pr.look.spriteScale, 0.05f, 20, source);
  Colour(look, "color", pr.look.color, source);
  Num(look, "length", pr.look.length, 0, 5, source);
  Num(look, "width", pr.look.width, 0.005f, 2, source);
  Colour(look, "trailColor", pr.look.trailColor, source);
  Num(look, "trailLength", pr.look.trailLength, 0, 20, source);
  Num(look, "trailWidth", pr.look.trailWidth, 0.005f, 2, source);
  // The fallback is spelled out here, so an object with only a scale of 2 gives "smoke_trail" at
  // scale 2. Without the key, the look's smoke stays as the definition has it.
  if (const json* s = Field(look, "smoke")) pr.look.smoke = EffectFromJson(*s, EffectDef{"smoke_trail", 1, {}}, source + " smoke");
  if (const json* h = Field(pj, "hit")) pr.hit = EffectFromJson(*h, pr.hit, source + " hit effect");
  Text(pj, "hitSound", pr.hitSound, source);
  Text(pj, "bounceSound", pr.bounceSound, source);
  // Replaces the whole explosion: a field left out of the block takes ExplosionDef's default, not
  // a value already in pr.explosion.
  if (const json* e = Field(pj, "explosion")) pr.explosion = ExplosionFromJson(*e, source + " explosion");

  const json& laser = Object(j, "laser", source);
  Colour(laser, "color", d.laser.color, source);
  Colour(laser, "glowColor", d.laser.glowColor, source);
  Num(laser, "width", d.laser.width, 0.005f, 2, source);
  Num(laser, "glowWidth", d.laser.glowWidth, 0, 4, source);
  if (const json* o = Field(laser, "origin")) d.laser.origin = EffectFromJson(*o, d.laser.origin, source + " laser origin");
  if (const json* i = Field(laser, "impact")) d.laser.impact = EffectFromJson(*i, d.laser.impact, source + " laser impact");
  Text(laser, "readySound", d.laser.readySound, source);
  Text(laser, "beamSound", d.laser.beamSound, source);
  Text(laser, "beamEndSound", d.laser.beamEndSound, source);
  Text(laser, "struggleSound", d.laser.struggleSound, source);
  // The beam's force and duration are read from "property" and not from "laser"; set in the laser
  // block they have no effect.
  const json& property = Object(j, "property", source);
  Num(property, "force", d.laser.force, 0, 1e6f, source);
  Num(property, "beamDuration", d.laser.beamDuration, 0, 60, source);
  return d;
}

}  // namespace rb::weapons
