#include "stickman/Locomotion.h"

#include <cmath>

#include "arena/CameraShakeController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/CameraShake.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterParticles.h"

namespace rb {

namespace {
float StepLength(const Component& c) { return c.world().time().fixedDeltaTime(); }
}  // namespace

// ---------------------------------------------------------------- balance

void CharacterBalance::OnPhysicsStep() {
  if (!info || !(info->isFallen > 0) || !info->isGrounded) return;
  if (!leftLeg && !rightLeg) return;
  Vec3 upL = leftLeg ? leftLeg->transform().up() : Vec3();
  Vec3 upR = rightLeg ? rightLeg->transform().up() : Vec3();
  float angleLeft = leftLeg ? Vec3::Angle(upL, Vec3::Up()) : 180.0f;
  float angleRight = rightLeg ? Vec3::Angle(upR, Vec3::Up()) : 180.0f;
  Rigidbody* knee = angleLeft < angleRight ? leftKnee : rightKnee;
  if (!knee) return;
  Vec3 u = upL + upR;
  knee->AddForce(Vec3(u.x * 10000, 0, u.z * 10000) * balanceForce * StepLength(*this), ForceMode::Acceleration);
}

// ---------------------------------------------------------------- standing

void CharacterStanding::OnStart() {
  rigs.clear();
  GetComponentsInChildren<Rigidbody>(rigs, true);
  ignoreGravity_.assign(rigs.size(), false);
  for (size_t i = 0; i < rigs.size(); ++i) {
    Transform* p = rigs[i]->transform().parent();
    ignoreGravity_[i] = p && p->gameObject().CompareTag("IgnoreRigidbody");
  }
}

void CharacterStanding::OnPhysicsStep() {
  if (!info) return;
  if (info->freeze) {
    gravity = 0;
    return;
  }
  if (world().time().timeScale() < 0.1f) return;
  float dt = StepLength(*this);
  if (leftKneeForce && rightKneeForce) {
    bool on = info->sinceGrounded < 0.3f && info->isFallen > 0;
    leftKneeForce->SetEnabled(on);
    rightKneeForce->SetEnabled(on);
  }
  Rigidbody* under = info->touchingRigidbody.Get();
  if (info->isGrounded || !useGravity) {
    gravity = 0;
    if (under) {
      Vec3 carry = under->velocity() * stickGroundRigidMultiplier * 60.0f * dt;
      for (Rigidbody* rb : rigs) rb->AddForce(carry, ForceMode::VelocityChange);
    }
  } else {
    gravity += dt;
  }
  if (info->isFallen <= 0) return;
  Vec3 extra = Vec3::Down() * (dt * gravity * gravityForceMultiplayer);
  if (extra.y != 0) {
    for (size_t i = 0; i < rigs.size(); ++i) {
      if (!ignoreGravity_[i]) rigs[i]->AddForce(extra, ForceMode::Acceleration);
    }
  }
  if (!info->isGrounded || !rigToLift) return;
  float f = standForceCurve.Evaluate(info->shortestDistanceFromHeadToGround) * standForceMultiplier +
            rigToLift->velocity().Length() * 100.0f;
  rigToLift->AddForce(Vec3::Up() * (f * dt), ForceMode::Acceleration);
  if (under && !under->isKinematic) {
    under->AddForceAtPosition(Vec3::Down() * (playerWeight * dt), info->landPosition, ForceMode::Force);
  }
}

// ---------------------------------------------------------------- run cycle

void CharacterStep::PlayRunAnimation() {
  if (running) return;
  running = true;
  for (CharacterJoint* k : {leftKnee, rightKnee}) {
    if (k) k->twistLimitSpring = {runKneeSpring, runKneeDamper};
  }
}

void CharacterStep::StopRunAnimation() {
  if (!running) return;
  running = false;
  for (CharacterJoint* k : {leftKnee, rightKnee}) {
    if (k) k->twistLimitSpring = {restKneeSpring, restKneeDamper};
  }
}

void CharacterStep::OnFrame() {
  if (!info || !info->isAlive) {
    running = false;
    return;
  }
  counter += world().time().deltaTime();
  float dt = StepLength(*this);
  if (running && info->sinceGrounded < 0.5f && hip && leftLeg && rightLeg) {
    Vec3 t = hip->right() * (dt * side * torque);
    leftLeg->AddTorque(t, ForceMode::Acceleration);
    rightLeg->AddTorque(-t, ForceMode::Acceleration);
    Vec3 push = hip->forward() * (dt * force);
    for (Rigidbody* rb : {leftElbow, leftHand, rightElbow, rightHand}) {
      if (rb) rb->AddForce(push, ForceMode::Acceleration);
    }
  }
  if (!leftLeg || !rightLeg) return;
  float a = Vec3::Angle(rightLeg->transform().up(), leftLeg->transform().up());
  if (a > legAngle && counter > switchTime && info->sinceGrounded < 0.1f && running) {
    counter = 0;
    side = -side;
    ++reversals_;
  }
}

namespace {

// An arm found up from its hand: hand - forearm - upper arm - torso, and the points it
// turns about.
struct ArmChain {
  Rigidbody *hand = nullptr, *forearm = nullptr, *upper = nullptr, *torso = nullptr;
  Vec3 shoulder;
  float upperLength = 0, reach = 0;

  explicit ArmChain(Rigidbody* h) {
    auto up = [](Rigidbody* rb) -> CharacterJoint* { return rb ? rb->GetComponent<CharacterJoint>() : nullptr; };
    CharacterJoint* wrist = up(h);
    CharacterJoint* elbow = wrist ? up(wrist->connectedBody.Get()) : nullptr;
    CharacterJoint* top = elbow ? up(elbow->connectedBody.Get()) : nullptr;
    if (!top || !top->connectedBody.Get()) return;
    hand = h;
    forearm = wrist->connectedBody.Get();
    upper = elbow->connectedBody.Get();
    torso = top->connectedBody.Get();
    shoulder = top->WorldConnectedAnchor();
    upperLength = Vec3::Distance(shoulder, elbow->WorldConnectedAnchor());
    reach = upperLength + Vec3::Distance(elbow->WorldAnchor(), wrist->WorldConnectedAnchor());
  }
  bool Found() const { return torso != nullptr; }
};

// The most the resting pull accelerates an arm's part (units/s²): enough to hold it out
// against gravity, too little to drive it into anything.
constexpr float kMaxArmRestPull = 40;
// Slower than this sideways (units/s), the stickman stands.
constexpr float kStillSpeed = 0.2f;

// Straight down from the shoulder turned `degrees` out, forwards (+z) for side +1.
Vec3 RestDirection(float degrees, float side) {
  const float a = degrees * kDeg2Rad;
  return {0, -std::cos(a), side * std::sin(a)};
}

}  // namespace

void CharacterStep::OnPhysicsStep() {
  if (!(armRestSpring > 0) || !info || !info->isAlive) return;
  if (info->freeze) {
    // Held still for a wave's countdown right after a respawn: the arms are put in their
    // resting place, so the fighters waiting for the start already show two arms.
    const CharacterHealth* h = info->characterHealth;
    if (!armsPosedWhileHeld_ && h && h->sinceSpawn < 0.2f) {
      PoseHeldArm(leftHand, 1);
      PoseHeldArm(rightHand, -1);
      armsPosedWhileHeld_ = true;
    }
    return;
  }
  armsPosedWhileHeld_ = false;
  // Only once it stands still: pulled while it slows down, the swinging arms would hand
  // their momentum to the body and carry it on.
  if (running || !(info->isFallen > 0) || !info->mainRig || std::fabs(info->mainRig->velocity().z) > kStillSpeed) return;
  const CharacterFighting* f = info->characterFighting;
  if (f && f->sincePunch < f->punchTime) return;
  RestArm(leftHand, 1);
  if (!f || !f->hasWeapon()) RestArm(rightHand, -1);
}

void CharacterStep::RestArm(Rigidbody* hand, float side) {
  const ArmChain arm(hand);
  // A hand something else holds in place (kinematic) is that thing's to move.
  if (!arm.Found() || arm.hand->isKinematic || arm.forearm->isKinematic) return;
  const Vec3 out = RestDirection(armRestAngle, side);
  // The forearm's body and the hand each towards their place on the line out from the
  // shoulder, so the arm stays nearly straight; pulled against the torso, so the stickman
  // as a whole is pushed nowhere.
  auto pull = [&](Rigidbody* rb, const Vec3& target) {
    Vec3 acc = (target - rb->position()) * armRestSpring - (rb->velocity() - arm.torso->velocity()) * armRestDamper;
    acc.x = 0;
    // A hand held off its place (pressed on a wall, caught under a body) is only nudged.
    acc = Vec3::ClampLength(acc, kMaxArmRestPull);
    rb->AddForce(acc * rb->mass, ForceMode::Force);
    arm.torso->AddForce(acc * -rb->mass, ForceMode::Force);
  };
  pull(arm.hand, arm.shoulder + out * arm.reach);
  pull(arm.forearm, arm.shoulder + out * (0.5f * (arm.upperLength + arm.reach)));
}

void CharacterStep::PoseHeldArm(Rigidbody* hand, float side) {
  const ArmChain arm(hand);
  if (!arm.Found()) return;
  // The whole arm turned about the shoulder, as one piece, from where it points now.
  const Quat turn = Quat::FromToRotation(arm.hand->position() - arm.shoulder, RestDirection(armRestAngle, side));
  for (Rigidbody* rb : {arm.upper, arm.forearm, arm.hand}) {
    Transform& t = rb->transform();
    t.SetPositionAndRotation(arm.shoulder + turn * (t.position() - arm.shoulder), turn * t.rotation());
  }
}

// ---------------------------------------------------------------- facing

void CharacterRotation::OnFrame() {
  if (headSlot) headSlot->SetLocalScale(lookingRight ? Vec3(1, 1, 1) : Vec3(-1, 1, 1));
  if (!hip) return;
  Transform& ht = hip->transform();
  targetPosition = ht.position() + (lookingRight ? Vec3(0, 0, -10) : Vec3(0, 0, 10));
  // The target in the hip's own frame (unscaled: only its direction matters).
  Vec3 p = ht.rotation().Inverse() * (targetPosition - ht.position());
  // The turn follows the target's sideways offset -p.x. With the target behind the hip that
  // offset shrinks towards zero as the hip faces exactly away, so a stickman facing the
  // wrong way would barely turn (and not at all when exactly reversed): behind, turn at
  // full strength towards the nearer side.
  float lateral = -p.x;
  if (p.z < 0) lateral = (lateral < 0 ? -1.0f : 1.0f) * 10.0f;
  hip->AddTorque(Vec3::Up() * (world().time().deltaTime() * rotationForce * lateral), ForceMode::Acceleration);
}

// ---------------------------------------------------------------- commands

void CharacterMovement::OnStart() {
  rigidbodies.clear();
  GetComponentsInChildren<Rigidbody>(rigidbodies, true);
  if (!rotation) rotation = GetComponent<CharacterRotation>();
  if (!characterParameter) characterParameter = GetComponent<CharacterParameter>();
}

void CharacterMovement::Move(float direction) {
  if (!info) return;
  if (info->characterFighting && info->characterFighting->sincePunch < 0.25f) return;
  if (rotation) rotation->lookingRight = direction < 0;
  float sign = direction >= 0 ? 1.0f : -1.0f;
  Vec3 d{0, 0, sign};
  if (info->sinceGrounded < 0.1f && info->groundNormal.SqrLength() >= 1e-10f) {
    d = Quat::AngleAxis(sign * 90.0f, Vec3::Right()) * info->groundNormal;
  }
  float dt = world().time().fixedDeltaTime();
  float speed = characterParameter ? characterParameter->GetMoveSpeed() : 1.0f;
  Vec3 a = d * (forceMultiplier * dt * speed);
  for (Rigidbody* rb : rigidbodies) rb->AddForce(a, ForceMode::Acceleration);
  if (rigsToMove) rigsToMove->AddForce(d * (700.0f * dt), ForceMode::Acceleration);
  onMove.Invoke();
}

void CharacterMovement::Jump(bool force, bool forceWallJump) {
  if (!info) return;
  info->PlayJump();
  if (standing) standing->gravity = jumpTime * 0.5f;
  if (info->characterParticles && info->mainRig) info->characterParticles->PlayJumpEffect(info->mainRig->transform().position());
  float dt = world().time().fixedDeltaTime();
  float j = jumpForceMultiplier;
  Vec3 w = info->wallNormal;
  float k = 60.0f * dt;
  for (Rigidbody* rb : rigidbodies) {
    Vec3 v = rb->velocity();
    rb->SetVelocity({v.x, 0, v.z});
    if (force && forceWallJump) {
      rb->AddForce(w * (0.3f * j * 0.35f * k), ForceMode::VelocityChange);
      rb->AddForce(Vec3::Up() * (0.3f * j * 0.85f * k), ForceMode::VelocityChange);
    } else if (force) {
      rb->AddForce(Vec3::Up() * (0.3f * j * k), ForceMode::VelocityChange);
    } else if (w.SqrLength() < 1e-10f) {
      rb->AddForce(Vec3::Up() * (j * k), ForceMode::VelocityChange);
    } else {
      rb->AddForce(w * (j * 0.35f * k), ForceMode::VelocityChange);
      rb->AddForce(Vec3::Up() * (j * 0.85f * k), ForceMode::VelocityChange);
    }
  }
  info->wallNormal = Vec3();
  camera::Shake(Vec3::Down());
  onJump.Invoke();
}

void CharacterMovement::Sit() {
  float dt = world().time().fixedDeltaTime();
  for (Rigidbody* rb : rigsToDown) {
    rb->AddForce(Vec3::Down() * (jumpForceMultiplier * 0.85f * 60.0f * dt), ForceMode::VelocityChange);
  }
}

}  // namespace rb

namespace rb {

void CharacterLimbMirror::Add(CharacterJoint* j) {
  if (j) joints.push_back({j, j->lowTwistLimit.limit, j->highTwistLimit.limit});
}

void CharacterLimbMirror::Apply(bool mirror, bool soft) {
  for (Entry& e : joints) {
    e.joint->lowTwistLimit.limit = mirror ? -e.high : e.low;
    e.joint->highTwistLimit.limit = mirror ? -e.low : e.high;
    if (soft) {
      e.joint->twistLimitSpring = {softSpring, 0};
    }
  }
}

void CharacterLimbMirror::OnFrame() {
  if (!rotation && !facing) return;
  bool want = facing ? facing->forward().z < 0 : rotation->lookingRight;
  if (want != mirrored_) {
    mirrored_ = want;
    // Springs the run cycle set on the knees are kept and put back after the soft spell.
    saved_.clear();
    for (Entry& e : joints) saved_.push_back(e.joint->twistLimitSpring);
    Apply(mirrored_, true);
    softLeft_ = softTime;
    return;
  }
  if (softLeft_ > 0) {
    softLeft_ -= world().time().deltaTime();
    if (softLeft_ <= 0) {
      for (size_t i = 0; i < joints.size() && i < saved_.size(); ++i) joints[i].joint->twistLimitSpring = saved_[i];
    }
  }
}

}  // namespace rb
