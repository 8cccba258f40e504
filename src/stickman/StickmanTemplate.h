// The stickman template: a ragdoll built from content/stickman.json. Every fighter (the
// player's, the enemies', the tutorial's and the menu's) is made from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Curve.h"
#include "core/Math.h"
#include "engine/render/ParticleSettings.h"
#include "engine/scene/World.h"

namespace rb {

struct StickmanPartDef {
  std::string name;
  std::string parent;       // empty for the root body part
  std::string shape = "capsule";  // "capsule" along the part, or "sphere"
  Vec2 from, to;            // rest-pose ends in the play plane (z, y), facing +z; from is the upper end
  bool jointAtLowerEnd = false;  // joined to the parent at `to` (the torso and head sit on what is below)
  float radius = 0.05f;
  float mass = 1;
  float drag = 0, angularDrag = 0.05f;
  bool isHead = false;
  bool groundCheck = false;
  // Joint to the parent, in degrees about the depth axis (twist) and the two small swings.
  float twistLow = -10, twistHigh = 10, swing1 = 5, swing2 = 5;
  float friction = 0.6f;
  // A flat sole under the lower end (length along the ground, thickness): it keeps a foot
  // from rolling on the round end of its limb. Zero length: none.
  Vec2 sole;
};

struct StickmanDef {
  float height = 1.8f;
  float lineWidth = 0.16f;
  // No part moves faster than this (units/s): a blast throws a fighter across the arena, not
  // out of the world.
  float maxPartSpeed = 30;
  float headRadius = 0.2f;
  std::vector<StickmanPartDef> parts;
  std::vector<std::vector<std::string>> lines;  // point names: "<part>.top" / "<part>.bottom" / "<part>.center"
  std::map<std::string, std::string> roles;     // mainRig, holderRig, head, hip, leftLeg, ...
  // Locomotion gains.
  float balanceForce = 1;
  float standForceMultiplier = 1;
  Curve standForceCurve;
  float gravityForceMultiplayer = 1;
  float playerWeight = 0;
  float stickGroundRigidMultiplier = 0;
  float kneeForce = 0;  // downward, on each shin while standing
  float stepTorque = 0, stepForce = 0, legAngle = 90, switchTime = 0.1f;
  float runKneeSpring = 40, runKneeDamper = 5, restKneeSpring = 4, restKneeDamper = 0;
  float armRestAngle = 0, armRestSpring = 0, armRestDamper = 0;  // the free arms' standing pose
  float rotationForce = 0;
  float forceMultiplier = 0, jumpForceMultiplier = 0, jumpTime = 0.5f;
  float punchForce = 100, punchTime = 0.25f;
  Curve punchCurve;
  float aimAccuracy = 3;
  // The computer's distance bands to its opponent: unarmed (and the punching distance), armed.
  float punchRange = 1.0f, gunRange = 4.5f;
  // Health: a headshot's factor before the attacker's own increase.
  float headshotMultiplier = 1.5f;
  std::map<std::string, ParticleSettings> particles;
  std::map<std::string, std::vector<std::string>> sounds;  // hit, jump, swing, death -> clip names

  // Reads the stickman file; missing or bad values are logged and keep their defaults.
  static StickmanDef FromJson(const nlohmann::json& j);
  // content/stickman.json, read once.
  static const StickmanDef& Default();
};

// Builds a fresh stickman (frozen, as the match expects until its wave starts).
GameObject& BuildStickman(World& world, const StickmanDef& def);
Template StickmanTemplate();

}  // namespace rb
