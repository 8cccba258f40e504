/*
 * Turns the JSON description of a ragdoll into a StickmanDef, and a def into a tree of objects in
 * the world. Data runs one way: the file fills the def, the root gets its control components, the
 * body parts and joints are made, and the later sections look limbs up by role and hand pointers
 * to them to those components. The maps of parts and joints live only for the build; what the
 * components keep points at world objects. A missing role leaves a null pointer or skips a piece
 * instead of stopping the build. Rest-pose points are (z, y) pairs, with x as the depth axis.
 */
#include "stickman/StickmanTemplate.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/ContentJson.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "stickman/AIController.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterOutfit.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterParticles.h"
#include "stickman/CharacterPart.h"
#include "stickman/CharacterRenderer.h"
#include "stickman/Locomotion.h"
#include "stickman/PartCheckCollision.h"
#include "stickman/PlayRandomSound.h"
#include "stickman/StayInDimension.h"

namespace rb {

namespace {

using nlohmann::json;

// The conversion finishes before the assignment, so a value of the wrong type leaves `out` as it
// was. A missing key is silent, and so is a `j` that is not an object, because contains is then
// false: "locomotion": 5 simply keeps every locomotion default.
template <typename T>
void Read(const json& j, const char* key, T& out, const std::string& where) {
  if (!j.contains(key)) return;
  try {
    out = j.at(key).get<T>();
  } catch (const std::exception& e) {
    log::Warn("stickman.json: {}.{} is not valid ({}); keeping {}", where, key, e.what(), "its default");
  }
}

// The first number is z and lands in Vec2.x, the second is height and lands in Vec2.y: [0.1, 1.2]
// is 0.1 along the ground and 1.2 up. Anything but exactly two numbers keeps the old value.
void ReadVec2(const json& j, const char* key, Vec2& out, const std::string& where) {
  if (!j.contains(key)) return;
  const json& v = j.at(key);
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out = {v[0].get<float>(), v[1].get<float>()};
  } else {
    log::Warn("stickman.json: {}.{} must be [z, y]", where, key);
  }
}

void ReadCurve(const json& j, const char* key, Curve& out) {
  if (!j.contains(key)) return;
  if (!out.FromJson(j.at(key))) log::Warn("stickman.json: curve '{}' is not valid; keeping its default", key);
}

// Rotation that turns a part's local +y along `dir` (z, y) in the play plane.
Quat AlongPlane(Vec2 dir) {
  // The arguments are swapped from the usual atan2(y, x) so that the angle is measured from +y
  // towards +z. An upright (0, 1) gives 0 degrees and (1, 0) gives 90, which turns +y onto +z.
  float angle = std::atan2(dir.x, dir.y) * kRad2Deg;  // about the depth axis
  return Quat::AngleAxis(angle, Vec3::Right());
}

void ReadHealth(const json& h, StickmanDef& d) {
  if (!h.is_object()) {
    log::Warn("stickman.json: health must be an object; keeping its defaults");
    return;
  }
  // Read into a copy first, so that a rejected number never reaches the def. NaN already fails the
  // `> 0` test; isfinite is there for infinity.
  float headshot = d.headshotMultiplier;
  if (!content::Read(h, "headshotMultiplier", headshot, "stickman.json health")) return;
  // At or below 0 a headshot would do nothing or heal.
  if (headshot > 0 && std::isfinite(headshot)) {
    d.headshotMultiplier = headshot;
  } else {
    log::Warn("stickman.json: health.headshotMultiplier {} is not above 0; keeping {}", headshot, d.headshotMultiplier);
  }
}

}  // namespace

StickmanDef StickmanDef::FromJson(const json& j) {
  StickmanDef d;
  if (!j.is_object()) {
    // The returned def has no parts and no roles, so building from it gives a root with its
    // components but no limbs.
    log::Error("stickman.json is not an object; the stickman cannot be built");
    return d;
  }
  Read(j, "height", d.height, "stickman");
  Read(j, "lineWidth", d.lineWidth, "stickman");
  Read(j, "maxPartSpeed", d.maxPartSpeed, "stickman");
  Read(j, "headRadius", d.headRadius, "stickman");
  // The const operator[] of the JSON library must not be given a missing key, so each section is
  // tested with contains before it is opened.
  if (j.contains("parts") && j["parts"].is_array()) {
    for (const json& p : j["parts"]) {
      StickmanPartDef pd;
      Read(p, "name", pd.name, "part");
      // Built once the name is known, so that later warnings for this part say which one they
      // mean.
      std::string where = "part " + pd.name;
      Read(p, "parent", pd.parent, where);
      Read(p, "shape", pd.shape, where);
      ReadVec2(p, "from", pd.from, where);
      ReadVec2(p, "to", pd.to, where);
      Read(p, "radius", pd.radius, where);
      Read(p, "mass", pd.mass, where);
      Read(p, "drag", pd.drag, where);
      Read(p, "angularDrag", pd.angularDrag, where);
      Read(p, "isHead", pd.isHead, where);
      Read(p, "groundCheck", pd.groundCheck, where);
      Read(p, "friction", pd.friction, where);
      ReadVec2(p, "sole", pd.sole, where);
      std::string jointEnd;
      Read(p, "joint", jointEnd, where);
      // Only the exact word "to" moves the joint to the lower end; a missing or different word
      // leaves it at `from`.
      pd.jointAtLowerEnd = jointEnd == "to";
      if (p.contains("twist") && p["twist"].is_array() && p["twist"].size() == 2) {
        pd.twistLow = p["twist"][0].get<float>();
        pd.twistHigh = p["twist"][1].get<float>();
      }
      Read(p, "swing1", pd.swing1, where);
      Read(p, "swing2", pd.swing2, where);
      // Checked after the fields are read, so an omitted mass or radius passes with its default (1
      // and 0.05) and only an explicit zero or negative is dropped. A part whose parent was
      // dropped is still built, but JoinBodyParts then finds no parent and leaves it unjoined.
      if (pd.name.empty() || pd.mass <= 0 || pd.radius <= 0) {
        log::Warn("stickman.json: skipped a part without a name, mass or radius");
        continue;
      }
      d.parts.push_back(pd);
    }
  }
  // Read as one value: a single point name that is not a string rejects the whole set of lines.
  // The same holds for roles and sounds.
  Read(j, "lines", d.lines, "stickman");
  Read(j, "roles", d.roles, "stickman");
  if (j.contains("locomotion")) {
    const json& l = j["locomotion"];
    Read(l, "balanceForce", d.balanceForce, "locomotion");
    Read(l, "standForceMultiplier", d.standForceMultiplier, "locomotion");
    ReadCurve(l, "standForceCurve", d.standForceCurve);
    Read(l, "gravityForceMultiplayer", d.gravityForceMultiplayer, "locomotion");
    Read(l, "playerWeight", d.playerWeight, "locomotion");
    Read(l, "stickGroundRigidMultiplier", d.stickGroundRigidMultiplier, "locomotion");
    Read(l, "kneeForce", d.kneeForce, "locomotion");
    Read(l, "stepTorque", d.stepTorque, "locomotion");
    Read(l, "stepForce", d.stepForce, "locomotion");
    Read(l, "legAngle", d.legAngle, "locomotion");
    Read(l, "switchTime", d.switchTime, "locomotion");
    Read(l, "runKneeSpring", d.runKneeSpring, "locomotion");
    Read(l, "runKneeDamper", d.runKneeDamper, "locomotion");
    Read(l, "restKneeSpring", d.restKneeSpring, "locomotion");
    Read(l, "restKneeDamper", d.restKneeDamper, "locomotion");
    Read(l, "armRestAngle", d.armRestAngle, "locomotion");
    Read(l, "armRestSpring", d.armRestSpring, "locomotion");
    Read(l, "armRestDamper", d.armRestDamper, "locomotion");
    Read(l, "rotationForce", d.rotationForce, "locomotion");
    Read(l, "forceMultiplier", d.forceMultiplier, "locomotion");
    Read(l, "jumpForceMultiplier", d.jumpForceMultiplier, "locomotion");
    Read(l, "jumpTime", d.jumpTime, "locomotion");
  }
  if (j.contains("fighting")) {
    const json& f = j["fighting"];
    Read(f, "punchForce", d.punchForce, "fighting");
    Read(f, "punchTime", d.punchTime, "fighting");
    ReadCurve(f, "punchCurve", d.punchCurve);
    Read(f, "aimAccuracy", d.aimAccuracy, "fighting");
    Read(f, "punchRange", d.punchRange, "fighting");
    Read(f, "gunRange", d.gunRange, "fighting");
  }
  if (j.contains("health")) ReadHealth(j["health"], d);
  if (j.contains("particles") && j["particles"].is_object()) {
    for (auto it = j["particles"].begin(); it != j["particles"].end(); ++it) {
      d.particles[it.key()] = ParticleSettings::FromJson(it.value(), "stickman.json particles." + it.key());
    }
  }
  Read(j, "sounds", d.sounds, "stickman");
  return d;
}

const StickmanDef& StickmanDef::Default() {
  // Initialised on the first call and kept for the rest of the run, so later edits to the file are
  // not seen. If the file cannot be loaded, the empty default def is what stays cached.
  static StickmanDef def = [] {
    auto j = resources::LoadJson("stickman");
    return j ? FromJson(*j) : StickmanDef{};
  }();
  return def;
}

namespace {

// What the build remembers of one body part. `def` points into StickmanDef::parts, so that vector
// must not change while the build runs; `top` and `bottom` are marker children at the ends of the
// part.
struct Built {
  GameObject* go;
  Rigidbody* rb;
  Transform* top;
  Transform* bottom;
  const StickmanPartDef* def;
};
using PartMap = std::map<std::string, Built>;
using JointMap = std::map<std::string, CharacterJoint*>;

// The components on the root object, which every other piece is wired to.
struct Hub {
  // References, so a Hub can only be made with every component at hand, and a copy still refers to
  // the same components.
  CharacterInformation& info;
  CharacterHealth& health;
  CharacterFighting& fighting;
  CharacterMovement& movement;
  CharacterRotation& rotation;
  CharacterStep& step;
  CharacterBalance& balance;
  CharacterStanding& standing;
  CharacterParticles& particles;
  CharacterParameter& parameter;
  AIController& ai;
  CharacterRenderer& renderer;
  CharacterOutfit& outfit;
};

// The order in the braces must match the field order of Hub, so a new component needs its field at
// the same position. The info component is then given pointers to most of the others, which makes
// it the way from one to another.
Hub AddHub(GameObject& root) {
  // A braced list is made left to right: the components come in this order, and so do their hooks.
  Hub hub{root.AddComponent<CharacterInformation>(), root.AddComponent<CharacterHealth>(),
          root.AddComponent<CharacterFighting>(),    root.AddComponent<CharacterMovement>(),
          root.AddComponent<CharacterRotation>(),    root.AddComponent<CharacterStep>(),
          root.AddComponent<CharacterBalance>(),     root.AddComponent<CharacterStanding>(),
          root.AddComponent<CharacterParticles>(),   root.AddComponent<CharacterParameter>(),
          root.AddComponent<AIController>(),         root.AddComponent<CharacterRenderer>(),
          root.AddComponent<CharacterOutfit>()};
  CharacterInformation& info = hub.info;
  info.characterHealth = &hub.health;
  info.characterFighting = &hub.fighting;
  info.characterMovement = &hub.movement;
  info.characterParticles = &hub.particles;
  info.characterParameter = &hub.parameter;
  info.characterRenderer = &hub.renderer;
  info.characterOutfit = &hub.outfit;
  info.tweener = &root.transform();
  hub.health.info = &info;
  hub.health.fighting = &hub.fighting;
  return hub;
}

// The body parts named by the roles of the file ("mainRig", "leftKnee", ...). A role that
// names no part is logged each time it is asked for and gives nothing.
struct Roles {
  // Holds references, so it must not outlive the def or the part map. Pointers it returns stay
  // valid when other entries are added, because std::map does not move its elements.
  const StickmanDef& def;
  PartMap& parts;
  Built* Part(const char* r) const {
    auto it = def.roles.find(r);
    // A role the file does not list counts as deliberately absent and is not logged; only a listed
    // role that names an unknown part is.
    if (it == def.roles.end()) return nullptr;
    auto p = parts.find(it->second);
    if (p == parts.end()) {
      log::Warn("stickman.json: role '{}' names unknown part '{}'", r, it->second);
      return nullptr;
    }
    return &p->second;
  }
  Rigidbody* Body(const char* r) const {
    Built* b = Part(r);
    return b ? b->rb : nullptr;
  }
};

// Body parts, flat under the root, in their rest pose.
PartMap AddBodyParts(World& w, const StickmanDef& def, GameObject& root, CharacterInformation& info) {
  PartMap parts;
  for (const StickmanPartDef& pd : def.parts) {
    GameObject& g = w.CreateObject(pd.name, &root.transform());
    // Points from the lower end to the upper one, so after the rotation local +y leads to `from`.
    // For from (0, 1.0) and to (0, 0.6), the length is 0.4 and the centre is at height 0.8.
    Vec2 dir = pd.from - pd.to;
    float len = dir.Length();
    // A part with almost no length has no direction to turn along, so it becomes a sphere whatever
    // shape it asks for.
    bool sphere = pd.shape == "sphere" || len < 1e-4f;
    // A sphere is centred on `to`, not halfway between its ends.
    Vec2 center = sphere ? pd.to : (pd.from + pd.to) * 0.5f;
    Quat rot = sphere ? Quat::Identity() : AlongPlane(dir);
    // Vec2 holds (z, y), hence the swap: y goes to height, x goes to z, and depth stays 0.
    g.transform().SetLocalPosition({0, center.y, center.x});
    g.transform().SetLocalRotation(rot);
    if (sphere) {
      auto& s = g.AddComponent<SphereCollider>();
      s.radius = pd.radius;
      s.material.friction = pd.friction;
    } else {
      auto& c = g.AddComponent<CapsuleCollider>();
      c.radius = pd.radius;
      // The height includes both round caps, so the cap centres fall on the two ends: length 0.4
      // with radius 0.05 gives 0.5.
      c.height = len + 2 * pd.radius;
      // 1 is the local y axis, the one AlongPlane turned along the limb.
      c.direction = 1;
      c.material.friction = pd.friction;
    }
    if (pd.sole.x > 0 && pd.sole.y > 0) {
      GameObject& sole = w.CreateObject("Sole", &g.transform());
      // Places the underside of the box level with the lowest point of the round end. With to.y
      // 0.1, radius 0.05 and thickness 0.04 the centre is at 0.07, so the box spans 0.05 to 0.09.
      // The point is given in world space, which matches the rest pose because the root has not
      // been moved yet.
      Vec3 bottom = g.transform().InverseTransformPoint(Vec3(0, pd.to.y - pd.radius + pd.sole.y * 0.5f, pd.to.x));
      sole.transform().SetLocalPosition(bottom);
      sole.transform().SetLocalRotation(rot.Inverse());  // level with the ground at rest
      auto& box = sole.AddComponent<BoxCollider>();
      // With the limb's rotation undone, the axes are those of the world: depth, thickness, then
      // length along the ground.
      box.size = {0.1f, pd.sole.y, pd.sole.x};
      box.material.friction = pd.friction;
    }
    auto& rb = g.AddComponent<Rigidbody>();
    rb.mass = pd.mass;
    rb.drag = pd.drag;
    rb.angularDrag = pd.angularDrag;
    rb.maxLinearVelocity = def.maxPartSpeed;
    // The body stays in the play plane and bends in it.
    rb.constraints = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;
    rb.isKinematic = true;  // frozen until its wave starts
    auto& part = g.AddComponent<CharacterPart>();
    part.isHead = pd.isHead;
    if (pd.groundCheck) g.AddComponent<PartCheckCollision>().info = &info;
    g.AddComponent<CharacterStayInDimension>().type = CharacterStayInDimension::Type::position;
    // Points the body's lines run through.
    GameObject& top = w.CreateObject("top", &g.transform());
    GameObject& bottom = w.CreateObject("bottom", &g.transform());
    if (sphere) {
      top.transform().SetLocalPosition({0, pd.radius, 0});
      // A sphere is not rotated and sits at `to`, so the plain difference puts this marker exactly
      // on `from`. If both ends are equal, it is the centre.
      bottom.transform().SetLocalPosition(Vec3(0, pd.from.y - pd.to.y, pd.from.x - pd.to.x));
    } else {
      top.transform().SetLocalPosition({0, len * 0.5f, 0});
      bottom.transform().SetLocalPosition({0, -len * 0.5f, 0});
    }
    // Names are the keys for parents, roles and line points, so they have to be unique: a second
    // part of the same name would take over the entry, while both bodies stay in info.rigidbodies.
    parts[pd.name] = Built{&g, &rb, &top.transform(), &bottom.transform(), &pd};
    info.rigidbodies.push_back(&rb);
  }
  return parts;
}

// Joints: each part hangs from its parent at its upper end.
JointMap JoinBodyParts(PartMap& parts) {
  JointMap joints;
  // The map runs in alphabetical order of names, not file order, and joints are made in that
  // order. All parts exist by now, so a child may be handled before its parent.
  for (auto& [name, b] : parts) {
    const StickmanPartDef& pd = *b.def;
    if (pd.parent.empty()) continue;
    auto it = parts.find(pd.parent);
    if (it == parts.end()) {
      log::Warn("stickman.json: part '{}' hangs from unknown part '{}'", name, pd.parent);
      continue;
    }
    auto& j = b.go->AddComponent<CharacterJoint>();
    j.connectedBody = it->second.rb;
    // Limbs hang from their upper end; a part marked "to" stands on its parent, so its joint is at
    // the lower end.
    Vec2 jp = pd.jointAtLowerEnd ? pd.to : pd.from;
    Vec3 fromWorld{0, jp.y, jp.x};
    // The joint point is a rest-pose coordinate used as a world one, so this has to run while the
    // parts are still in their rest pose and the root unmoved.
    j.anchor = b.go->transform().InverseTransformPoint(fromWorld);
    // Twist turns about the depth axis, so the twist limits decide how far a limb bends within the
    // play plane. The swings would lead out of it and have only their small limits.
    j.axis = {1, 0, 0};
    j.secondaryAxis = {0, 1, 0};
    j.lowTwistLimit.limit = pd.twistLow;
    j.highTwistLimit.limit = pd.twistHigh;
    j.swing1Limit.limit = pd.swing1;
    j.swing2Limit.limit = pd.swing2;
    // When the solver lets the two bodies drift more than 0.05 units apart at the joint,
    // projection brings them back together, which keeps limbs from visibly coming off under hard
    // hits.
    j.enableProjection = true;
    j.projectionDistance = 0.05f;
    // Filed under the hanging part, so a knee's joint is found by the name of the shin, not of the
    // thigh.
    joints[name] = &j;
  }
  return joints;
}

// The hip's turn: a small body on the pelvis that spins about the pelvis's length. It tells
// which way the stickman faces (its right is the legs' swing axis, its forward the way the
// arms reach); the limbs themselves stay in the plane and are mirrored.
struct Facing {
  Rigidbody* body = nullptr;
  Transform* transform = nullptr;
};

Facing AddHipFacing(World& w, GameObject& root, const Built* pelvis, CharacterInformation& info) {
  // Without a hip there is nothing to turn on; the null body and transform are then passed on to
  // the step, mirror and rotation components.
  if (!pelvis) return {};
  GameObject& f = w.CreateObject("HipFacing", &root.transform());
  f.transform().SetLocalPosition(pelvis->go->transform().localPosition());
  auto& frb = f.AddComponent<Rigidbody>();
  frb.mass = 0.2f;
  frb.useGravity = false;
  frb.angularDrag = 4;
  // Unlike the body parts, its rotation is not frozen here. The joint below restricts it instead:
  // all motion and the turns about X and Z are locked to the pelvis, and only the turn about Y is
  // free.
  frb.constraints = kFreezePositionX;
  frb.isKinematic = true;
  auto& fj = f.AddComponent<ConfigurableJoint>();
  fj.connectedBody = pelvis->rb;
  fj.xMotion = fj.yMotion = fj.zMotion = JointMotion::Locked;
  fj.angularXMotion = fj.angularZMotion = JointMotion::Locked;
  fj.angularYMotion = JointMotion::Free;
  fj.axis = {1, 0, 0};
  fj.secondaryAxis = {0, 1, 0};
  fj.rotateOrder = JointRotateOrder::XZY;
  fj.projectPositionAndRotation = true;
  // Listed with the limbs, so code that goes over the stickman's bodies reaches this one too. It
  // starts kinematic, as they do.
  info.rigidbodies.push_back(&frb);
  return {&frb, &f.transform()};
}

// Balance, standing, stepping, turning and running, wired to the limbs they push.
void SetUpLocomotion(const StickmanDef& def, GameObject& root, Hub& hub, const Roles& roles, JointMap& joints,
                     const Facing& facing) {
  CharacterInformation& info = hub.info;
  CharacterBalance& balance = hub.balance;
  balance.info = &info;
  balance.leftLeg = roles.Body("leftLeg");
  balance.rightLeg = roles.Body("rightLeg");
  balance.leftKnee = roles.Body("leftKnee");
  balance.rightKnee = roles.Body("rightKnee");
  balance.balanceForce = def.balanceForce;
  CharacterStanding& standing = hub.standing;
  standing.info = &info;
  standing.rigToLift = roles.Body("rigToLift");
  standing.standForceCurve = def.standForceCurve;
  standing.standForceMultiplier = def.standForceMultiplier;
  standing.gravityForceMultiplayer = def.gravityForceMultiplayer;
  standing.playerWeight = def.playerWeight;
  standing.stickGroundRigidMultiplier = def.stickGroundRigidMultiplier;
  for (const char* k : {"leftKnee", "rightKnee"}) {
    if (Built* b = roles.Part(k)) {
      auto& cf = b->go->AddComponent<ConstantForce>();
      // The gain is given as a positive number and negated here: a kneeForce of 50 pushes down
      // with 50.
      cf.force = {0, -def.kneeForce, 0};
      // Starts switched off; the standing component gets the pointer below, which is what lets it
      // switch the force on.
      cf.SetEnabled(false);
      (std::string(k) == "leftKnee" ? standing.leftKneeForce : standing.rightKneeForce) = &cf;
    }
  }
  CharacterStep& step = hub.step;
  step.info = &info;
  step.leftLeg = roles.Body("leftLeg");
  step.rightLeg = roles.Body("rightLeg");
  step.leftElbow = roles.Body("leftElbow");
  step.rightElbow = roles.Body("rightElbow");
  step.leftHand = roles.Body("leftHand");
  step.rightHand = roles.Body("rightHand");
  // The role names a body part, but the step needs the joint that part hangs by. A part without a
  // parent has none, and the count test keeps operator[] from adding a null entry to the map,
  // which the mirror loop below would pick up.
  if (Built* b = roles.Part("leftKnee")) step.leftKnee = joints.count(b->def->name) ? joints[b->def->name] : nullptr;
  if (Built* b = roles.Part("rightKnee")) step.rightKnee = joints.count(b->def->name) ? joints[b->def->name] : nullptr;
  for (CharacterJoint* k : {step.leftKnee, step.rightKnee}) {
    // Gives the knees their resting spring from the start; the same two values go to the step
    // below, next to the running ones.
    if (k) k->twistLimitSpring = {def.restKneeSpring, def.restKneeDamper};
  }
  step.hip = facing.transform;
  step.torque = def.stepTorque;
  step.force = def.stepForce;
  step.legAngle = def.legAngle;
  step.switchTime = def.switchTime;
  step.runKneeSpring = def.runKneeSpring;
  step.runKneeDamper = def.runKneeDamper;
  step.restKneeSpring = def.restKneeSpring;
  step.restKneeDamper = def.restKneeDamper;
  step.armRestAngle = def.armRestAngle, step.armRestSpring = def.armRestSpring, step.armRestDamper = def.armRestDamper;
  CharacterRotation& rotation = hub.rotation;
  auto& mirror = root.AddComponent<CharacterLimbMirror>();
  mirror.rotation = &rotation;
  mirror.facing = facing.transform;
  // Takes every joint of the body, not just the legs, so the joints have to be complete before
  // this section runs.
  for (auto& [name, j] : joints) mirror.Add(j);
  rotation.hip = facing.body;
  rotation.rotationForce = def.rotationForce;
  CharacterMovement& movement = hub.movement;
  movement.info = &info;
  movement.standing = &standing;
  movement.rotation = &rotation;
  movement.rigsToMove = roles.Body("rigsToMove");
  movement.forceMultiplier = def.forceMultiplier;
  movement.jumpForceMultiplier = def.jumpForceMultiplier;
  movement.jumpTime = def.jumpTime;
  for (const char* r : {"rigToDown1", "rigToDown2"}) {
    // Missing roles are skipped, so the list holds no null entries.
    if (Rigidbody* rb = roles.Body(r)) movement.rigsToDown.push_back(rb);
  }
}

// Looks: a line per limb chain and a round head that faces the way the stickman looks.
void AddLooks(World& w, const StickmanDef& def, GameObject& root, Hub& hub, const PartMap& parts, const Built* head) {
  CharacterRenderer& renderer = hub.renderer;
  auto point = [&](const std::string& name) -> Transform* {
    // Splits a point name at its first dot: "shin.bottom" is the part "shin" and its bottom
    // marker. Without a dot, or with any word other than top or bottom, the point is the part's
    // own centre.
    size_t dot = name.find('.');
    std::string p = name.substr(0, dot);
    std::string which = dot == std::string::npos ? "center" : name.substr(dot + 1);
    auto it = parts.find(p);
    if (it == parts.end()) return nullptr;
    if (which == "top") return it->second.top;
    if (which == "bottom") return it->second.bottom;
    return &it->second.go->transform();
  };
  int lineIndex = 0;
  for (const auto& chain : def.lines) {
    GameObject& lg = w.CreateObject("Line" + std::to_string(lineIndex++), &root.transform());
    auto& lr = lg.AddComponent<LineRenderer>();
    lr.startWidth = lr.endWidth = def.lineWidth;
    auto& pr = lg.AddComponent<PartRenderer>();
    pr.line = &lr;
    for (const auto& n : chain) {
      // An unknown point is left out and the line runs straight between its neighbours in the
      // chain.
      if (Transform* t = point(n)) pr.transforms.push_back(t);
      else log::Warn("stickman.json: line point '{}' is unknown", n);
    }
    renderer.lines.push_back(&lr);
  }
  if (head) {
    GameObject& slot = w.CreateObject("HeadSlot", &root.transform());
    // Sprites are drawn in x and y; a quarter turn about the vertical puts them in the z, y play
    // plane.
    slot.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    slot.transform().SetLocalPosition(head->go->transform().localPosition());
    // The slot is a child of the root and follows the head through this component, so it does not
    // inherit the head's tumbling from the hierarchy.
    slot.AddComponent<FollowTransform>().transformToFollow = head->go;
    auto& hs = slot.AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<VectorSprite>();
    shapes::AddCircle(*sprite, {0, 0}, def.headRadius, Color::White(), true);
    hs.ownSprite = sprite;
    renderer.headRend = &hs;
    hub.rotation.headSlot = &slot.transform();
  }
  // Comes last because the lines and the head must be registered with the renderer before it can
  // colour them.
  renderer.SetColor(Color::White(), true);
}

// Costume pieces hang on named parts; the lines sit between the two costume layers.
void AddOutfit(World& w, GameObject& root, Hub& hub, const Roles& roles) {
  CharacterOutfit& outfit = hub.outfit;
  outfit.rotation = &hub.rotation;
  outfit.body = &hub.renderer;
  // Costume anchor on the left, role on the right. The roles are named after the joint at the
  // upper end: "leftKnee" is the shin and "leftElbow" the forearm.
  static const std::pair<const char*, const char*> kAnchors[] = {
      {"head", "head"}, {"torso", "torso"}, {"hip", "hip"}, {"upperArmL", "leftArm"}, {"upperArmR", "rightArm"},
      {"forearmL", "leftElbow"}, {"forearmR", "rightElbow"}, {"handL", "leftHand"}, {"handR", "rightHand"},
      {"thighL", "leftLeg"}, {"thighR", "rightLeg"}, {"shinL", "leftKnee"}, {"shinR", "rightKnee"}};
  for (const auto& [anchor, roleName] : kAnchors) {
    if (Built* b = roles.Part(roleName)) outfit.anchors[anchor] = &b->go->transform();
  }
  // There is no separate foot part, so the foot anchors are the lower ends of the shins.
  if (Built* b = roles.Part("leftKnee")) outfit.anchors["footL"] = b->bottom;
  if (Built* b = roles.Part("rightKnee")) outfit.anchors["footR"] = b->bottom;
  for (int layer = 0; layer < 2; ++layer) {
    GameObject& lg = w.CreateObject(layer == 0 ? "OutfitBack" : "OutfitFront", &root.transform());
    auto& ol = lg.AddComponent<OutfitLayer>();
    ol.outfit = &outfit;
    ol.frontLayer = layer == 1;
    // Orders 0 and 2 leave 1 free between the back and front layers.
    ol.sortingOrder = layer == 0 ? 0 : 2;
    (layer == 0 ? outfit.back : outfit.front) = &ol;
  }
}

// Health bar above the head.
void AddHealthBar(World& w, const StickmanDef& def, GameObject& root, CharacterHealth& health, const Built& head) {
  GameObject& anchor = w.CreateObject("HpAnchor", &root.transform());
  anchor.AddComponent<FollowTransform>().transformToFollow = head.go;
  GameObject& group = w.CreateObject("HpGroup", &anchor.transform());
  // Measured from the head's centre: with the default radius of 0.2 the bar floats 0.42 above it.
  group.transform().SetLocalPosition({0, def.headRadius + 0.22f, 0});
  group.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  GameObject& frame = w.CreateObject("HpFrame", &group.transform());
  frame.transform().SetLocalScale({0.36f, 0.36f, 0.36f});
  GameObject& back = w.CreateObject("HpBack", &frame.transform());
  // The bar is 1.9 wide before the frame's scale, so starting at -0.95 centres it over the head.
  // Scaled by 0.36 it is about 0.68 units wide.
  back.transform().SetLocalPosition({-0.95f, 0, 0});
  back.transform().SetLocalScale({1.9f, 0.3f, 1});
  auto& bs = back.AddComponent<SpriteRenderer>();
  bs.sortingLayerName = "Top";
  GameObject& fill = w.CreateObject("HpBar", &frame.transform());
  fill.transform().SetLocalPosition({-0.95f, 0, 0});
  auto& fs = fill.AddComponent<SpriteRenderer>();
  auto bar = std::make_shared<VectorSprite>();
  // Drawn from x 0 to 1, with the origin on its edge rather than in its middle, so changing the x
  // scale moves only the far end and the bar empties towards one side.
  shapes::AddRect(*bar, {0, -0.5f}, {1, 0.5f}, Color::White(), 0, true);
  fs.ownSprite = bar;
  fs.sortingLayerName = "Top";
  fs.sortingOrder = 1;
  health.hpGroup = &group;
  health.hpBar = &fs;
  // The backdrop sits a little outside the full bar.
  auto backdrop = std::make_shared<VectorSprite>();
  shapes::AddRect(*backdrop, {-0.04f, -0.7f}, {1.04f, 0.7f}, Color(0, 0, 0, 0.55f), 0.2f);
  bs.ownSprite = backdrop;
}

// Aim: a point that follows the shoulders, with the aim target and the weapon's hold point.
AimHelper& AddAim(World& w, const StickmanDef& def, GameObject& root, Hub& hub, const Built* torso) {
  GameObject& aim = w.CreateObject("Aim", &root.transform());
  if (torso) {
    // A world position used as a local one: the two agree because the root is still at the origin
    // while it is being built.
    aim.transform().SetLocalPosition(torso->top->position());
    aim.AddComponent<FollowTransform>().transformToFollow = &torso->top->gameObject();
  }
  auto& aimHelper = aim.AddComponent<AimHelper>();
  aimHelper.aimAccuracy = def.aimAccuracy;
  GameObject& aimTarget = w.CreateObject("AimTarget", &aim.transform());
  // The target starts straight ahead along +z, at the distance the helper is given as its
  // aimAccuracy: (0, 0, 3) by default.
  aimTarget.transform().SetLocalPosition({0, 0, def.aimAccuracy});
  GameObject& aimPos = w.CreateObject("AimPosition", &aim.transform());
  aimPos.transform().SetLocalPosition({0, -0.08f, 0});
  aimHelper.aimTarget = &aimTarget.transform();
  aimHelper.aimPosition = &aimPos.transform();
  hub.info.aimHelper = &aimHelper;
  hub.ai.aimHelper = &aimHelper;
  hub.ai.punchRange = def.punchRange;
  hub.ai.gunRange = def.gunRange;
  return aimHelper;
}

// Fighting limbs: the punching hands and knee, and where a held weapon sits.
void SetUpFighting(World& w, const StickmanDef& def, Hub& hub, AimHelper& aimHelper, const Roles& roles) {
  CharacterFighting& fighting = hub.fighting;
  fighting.info = &hub.info;
  fighting.aimHelper = &aimHelper;
  fighting.leftHand = roles.Body("leftHand");
  fighting.rightHand = roles.Body("rightHand");
  fighting.leftKnee = roles.Body("leftKnee");
  fighting.rightKnee = roles.Body("rightKnee");
  fighting.rightElbow = roles.Body("rightElbow");
  fighting.rightArm = roles.Body("rightArm");
  fighting.torso = roles.Body("torso");
  fighting.punchForce = def.punchForce;
  fighting.punchTime = def.punchTime;
  fighting.punchCurve = def.punchCurve;
  // The right knee is known to the fighting component but gets no punch component of its own; a
  // limb whose role is missing is passed over.
  for (Rigidbody* limb : {fighting.leftHand, fighting.rightHand, fighting.leftKnee}) {
    if (limb) limb->gameObject().AddComponent<CharacterPunch>().aimHelper = &aimHelper;
  }
  // The hold point is a child of the holding part, at its origin, so it moves and turns with that
  // part.
  if (Built* hand = roles.Part("holderRig")) {
    GameObject& hold = w.CreateObject("HoldPosition", &hand->go->transform());
    fighting.holdPosition = &hold.transform();
  }
}

// Effects, each on an object of its own under the root.
void AddEffects(World& w, const StickmanDef& def, GameObject& root, Hub& hub) {
  CharacterParticles& particles = hub.particles;
  static const char* kEffects[] = {"fallOut", "foot", "jump", "punch", "takeDamage", "heal", "healSmall", "immo", "freeze"};
  // Matched to kEffects by index: a new effect needs its name and its slot at the same position,
  // and the loop's count raised.
  ParticleEffect** slots[] = {&particles.fallOutEffect, &particles.footEffect, &particles.jumpEffect,
                              &particles.punchEffect,   &particles.takeDamageEffect, &particles.healEffect,
                              &particles.healSmallEffect, &particles.immoEffect, &particles.freezeEffect};
  for (int i = 0; i < 9; ++i) {
    GameObject& e = w.CreateObject(std::string(kEffects[i]) + "Effect", &root.transform());
    auto& pe = e.AddComponent<ParticleEffect>();
    auto it = def.particles.find(kEffects[i]);
    // An effect the file does not describe is still created, with the component's own settings, so
    // every slot is filled.
    if (it != def.particles.end()) pe.settings = it->second;
    pe.sortingLayerName = "Foreground";
    *slots[i] = &pe;
  }
  // Needs the slots filled by the loop and mainRig set beforehand by BuildStickman. This is the
  // one effect that is made to follow the body here.
  if (particles.immoEffect && hub.info.mainRig) {
    particles.immoEffect->gameObject().AddComponent<FollowTransform>().transformToFollow = &hub.info.mainRig->gameObject();
  }
}

// Sounds: a player of random clips for each of the stickman's noises.
void AddSounds(World& w, const StickmanDef& def, GameObject& root, CharacterInformation& info) {
  auto soundPlayer = [&](const char* key) -> PlayRandomSound* {
    GameObject& s = w.CreateObject(std::string("Sound_") + key, &root.transform());
    auto& p = s.AddComponent<PlayRandomSound>();
    p.playOnStart = false;
    auto it = def.sounds.find(key);
    if (it != def.sounds.end()) {
      // One audio source per clip, all on the same object as the player. A key without clips gives
      // a player with no sources, never a null pointer.
      for (const auto& clip : it->second) s.AddComponent<AudioSource>().clip = clip;
    }
    return &p;
  };
  info.soundTakeDamage = soundPlayer("hit");
  info.soundJump = soundPlayer("jump");
  info.soundSwing = soundPlayer("swing");
  info.soundDie = soundPlayer("death");
}

}  // namespace

GameObject& BuildStickman(World& w, const StickmanDef& def) {
  // The order of the sections is the order the components are made in, which is the order
  // their hooks run in: keep it.
  BuildScope scope(w);
  GameObject& root = w.CreateObject("Stickman");
  Hub hub = AddHub(root);
  hub.health.headshotMultiplier = def.headshotMultiplier;
  PartMap parts = AddBodyParts(w, def, root, hub.info);
  JointMap joints = JoinBodyParts(parts);
  // Made after the parts, because the lookups read the finished map, and before every section that
  // finds its limbs by role.
  Roles roles{def, parts};
  Built* head = roles.Part("head");
  Built* pelvis = roles.Part("hip");
  Built* torso = roles.Part("torso");
  Facing facing = AddHipFacing(w, root, pelvis, hub.info);
  // Has to come before AddEffects, which attaches an effect to this body.
  hub.info.mainRig = roles.Body("mainRig");
  hub.info.holderRig = roles.Body("holderRig");
  hub.info.headTransform = head ? &head->go->transform() : nullptr;
  // The height of the head's centre in the rest pose, taken now, before physics can move it.
  if (head) hub.info.standingHeadHeight = head->go->transform().localPosition().y;
  SetUpLocomotion(def, root, hub, roles, joints, facing);
  AddLooks(w, def, root, hub, parts, head);
  AddOutfit(w, root, hub, roles);
  if (head) AddHealthBar(w, def, root, hub.health, *head);
  // Needed before SetUpFighting, which hands this helper to the fighting component and to each
  // punching limb.
  AimHelper& aimHelper = AddAim(w, def, root, hub, torso);
  SetUpFighting(w, def, hub, aimHelper, roles);
  AddEffects(w, def, root, hub);
  AddSounds(w, def, root, hub.info);
  hub.info.freeze = true;  // the template starts frozen, like a fresh fighter waiting for its wave
  return root;
}

// The function inside runs once for each stickman made, and all of them are built from the same
// cached def.
Template StickmanTemplate() {
  return Template{"Stickman", [](World& w) -> GameObject& { return BuildStickman(w, StickmanDef::Default()); }};
}

}  // namespace rb
