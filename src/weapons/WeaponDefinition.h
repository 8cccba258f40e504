// A weapon kind as authored in content/weapons/<name>.json: besides the "property" object
// that the registry reads, how the weapon fires, what it looks and sounds like and what it
// fires. Every key is optional; a bad value is logged (naming the file) and keeps its
// default, so one typo never takes a weapon out of the game.
//
//   "mode": "rifle" | "single" | "burst" | "spread" | "double" | "charge" | "laser"
//   "fire": {"brustCount", "delayBetweenBurst", "shootCount", "angleSpread", "angle", "chargeTime"}
//   "body": {"sprite", "size": [l, h], "center": [x, y], "mass"}      (the grip is at 0, 0)
//   "muzzle": [x, y], "muzzle2": [x, y]                                (the barrel along +x)
//   "barrel": {"sprite", "position": [x, y], "rotateSpeed"}            (a spinning barrel)
//   "laserPointer": {"origin": [x, y], "maxDistance", "color", "width"}
//   "muzzleFlash": {"preset", "scale", "color"}
//   "sounds": {"fire", "equip", "charge", "pitch": [low, high]}
//   "projectile": {"kind": "bullet" | "explosive" | "counter" | "bounce" | "grenade", "speed",
//                  "scanRadius", "force", "AOERadius", "rotateHit", "radius", "mass", "gravity",
//                  "bounciness", "acceleration", "maxVelocity", "lifeTime", "fuseTime",
//                  "boomOnContact", "hitScenery",
//                  "look": {"sprite", "spriteScale", "color", "length", "width", "trailColor",
//                           "trailLength", "trailWidth", "smoke": effect},
//                  "hit": effect, "hitSound", "bounceSound", "explosion": explosion}
//   "laser": {"color", "glowColor", "width", "glowWidth", "origin": effect, "impact": effect,
//             "readySound", "beamSound", "beamEndSound", "struggleSound"}
//   explosion: {"damageRadius", "knockBackRadius", "knockBackStrength", "screenShakeForce",
//               "knockbackTill", "damage", "damageMaxHealthPercent", "look": effect, "sound"}
// The laser cannon's "property" also carries "beamDuration" and "force".
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/Math.h"

namespace rb::weapons {

enum class FiringMode { Rifle, Singleshot, Burstshot, MultishotSpread, DoubleShoot, ChargeSingleshot, LaserCannon };
enum class ProjectileKind { Bullet, Explosive, Counter, Bounce, Grenade };

const char* FiringModeName(FiringMode m);
const char* ProjectileKindName(ProjectileKind k);

// A particle effect: a preset of content/weapons/effects.json, resized and (the layers
// the preset marks "tint") recoloured.
struct EffectDef {
  std::string preset;
  float scale = 1;
  std::optional<Color> color;
};

struct ExplosionDef {
  float damageRadius = 1;
  float knockBackRadius = 2;
  float knockBackStrength = 1000;
  float screenShakeForce = 0.6f;
  float knockbackTill = 0.2f;
  float damage = 0;
  float damageMaxHealthPercent = 0;
  EffectDef look{"explosion", 1, std::nullopt};
  std::string sound = "explosion";
};

struct ProjectileLook {
  std::string sprite;  // a library sprite for the body; empty draws a bright streak
  float spriteScale = 1;
  Color color = Color::Rgb255(255, 236, 160);
  float length = 0.32f;
  float width = 0.07f;
  Color trailColor = Color::Rgb255(255, 200, 90, 200);
  float trailLength = 0.9f;  // 0: no trail line
  float trailWidth = 0.05f;
  std::optional<EffectDef> smoke;  // a looping trail effect (rockets)
};

struct ProjectileDef {
  ProjectileKind kind = ProjectileKind::Bullet;
  float speed = 100;
  float scanRadius = 0.2f;
  float force = 400;
  float AOERadius = 0;
  bool rotateHit = true;
  float radius = 0.05f;  // the body
  float mass = 0.05f;
  bool gravity = false;
  float bounciness = 0.4f;
  float acceleration = 0;  // above 0: the projectile speeds up by this factor per step
  float maxVelocity = 30;
  float lifeTime = 3;   // bouncing projectiles
  float fuseTime = 1.5f;  // grenades
  bool boomOnContact = false;
  bool hitScenery = true;  // false: the path test sees only fighters (ricochets)
  ProjectileLook look;
  EffectDef hit{"spark", 1, std::nullopt};
  std::string hitSound = "bullet_hit";
  std::string bounceSound;
  ExplosionDef explosion;
};

struct PointerDef {
  bool enabled = false;
  Vec2 origin;
  float maxDistance = 20;
  Color color = Color::Rgb255(255, 40, 40, 190);
  float width = 0.025f;
};

struct BarrelDef {
  bool enabled = false;
  std::string sprite;
  Vec2 position;
  float rotateSpeed = 1080;
};

struct LaserDef {
  Color color = Color::Rgb255(230, 255, 255);
  Color glowColor = Color::Rgb255(40, 220, 255, 150);
  float width = 0.07f;
  float glowWidth = 0.22f;
  EffectDef origin{"laser_origin", 1, std::nullopt};
  EffectDef impact{"laser_impact", 1, std::nullopt};
  std::string readySound = "laser_ready";
  std::string beamSound = "laser_beam";
  std::string beamEndSound = "laser_end";
  std::string struggleSound = "laser_burn";
  float force = 300;
  float beamDuration = 0;
};

struct WeaponDef {
  std::string source;  // names the file in log lines
  FiringMode mode = FiringMode::Singleshot;
  int brustCount = 3;
  float delayBetweenBurst = 0.05f;
  int shootCount = 3;
  float angleSpread = 10;
  float angle = 0;
  float chargeTime = 0.5f;
  std::string sprite;
  Vec2 colliderSize{0.5f, 0.14f};
  Vec2 colliderCenter{0.1f, 0};
  float mass = 0.6f;
  Vec2 muzzle{0.3f, 0.03f};
  Vec2 muzzle2{0.3f, -0.05f};
  BarrelDef barrel;
  PointerDef pointer;
  EffectDef muzzleFlash{"flash", 1, std::nullopt};
  std::string fireSound = "pistol";
  std::string equipSound = "weapon_equip";
  std::string chargeSound = "charge";
  float pitchLow = 0.92f, pitchHigh = 1.08f;
  ProjectileDef projectile;
  LaserDef laser;

  static WeaponDef FromJson(const nlohmann::json& j, const std::string& source);
};

EffectDef EffectFromJson(const nlohmann::json& j, const EffectDef& fallback, const std::string& where);
ExplosionDef ExplosionFromJson(const nlohmann::json& j, const std::string& where);

}  // namespace rb::weapons
