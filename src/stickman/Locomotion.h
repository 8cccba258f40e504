// Keeping a ragdoll on its feet with forces, and moving it: balance, standing lift and
// extra gravity, the run cycle, turning to face the way it goes, and the three commands
// Move, Jump and Sit. Nothing here allocates in the per-step loops.
//
// The gains are authored for "acceleration = gain x step length", which the rigid body
// then integrates over the step again: a lift gain f changes the part's speed by f x dt²
// per step (f = 3600 adds 1 unit/s per step at 60 steps a second).
#pragma once

#include <vector>

#include "core/Curve.h"
#include "core/Event.h"
#include "core/Math.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;
class CharacterJoint;
class CharacterParameter;
class ConstantForce;
class Rigidbody;

class CharacterBalance : public Component {
 public:
  CharacterInformation* info = nullptr;
  Rigidbody *leftKnee = nullptr, *rightKnee = nullptr, *leftLeg = nullptr, *rightLeg = nullptr;
  float balanceForce = 1;

 protected:
  void OnPhysicsStep() override;
};

class CharacterStanding : public Component {
 public:
  float playerWeight = 0;
  Rigidbody* rigToLift = nullptr;
  Curve standForceCurve;
  float standForceMultiplier = 1;
  float gravityForceMultiplayer = 1;
  float gravity = 0;
  std::vector<Rigidbody*> rigs;
  bool useGravity = true;
  ConstantForce* leftKneeForce = nullptr;
  ConstantForce* rightKneeForce = nullptr;
  CharacterInformation* info = nullptr;
  float stickGroundRigidMultiplier = 0;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  std::vector<bool> ignoreGravity_;  // per rig: parent tagged "IgnoreRigidbody"
};

class CharacterStep : public Component {
 public:
  Rigidbody *leftLeg = nullptr, *rightLeg = nullptr;
  Rigidbody *leftElbow = nullptr, *leftHand = nullptr, *rightElbow = nullptr, *rightHand = nullptr;
  CharacterJoint *leftKnee = nullptr, *rightKnee = nullptr;
  float torque = 0;
  float force = 0;
  CharacterInformation* info = nullptr;
  Transform* hip = nullptr;
  float legAngle = 90;
  float switchTime = 0.1f;
  float counter = 0;
  float side = 1;
  bool running = false;
  // Knee limit springs: while running, and at rest.
  float runKneeSpring = 40, runKneeDamper = 5, restKneeSpring = 4, restKneeDamper = 0;
  // Standing still, the free arms hang a little away from the body, one forwards and one
  // back, pulled towards their place `armRestAngle` degrees out from straight down under
  // the shoulder (gains as acceleration per unit of distance and of speed); an arm that
  // punches or holds a weapon is left to that. Held still just after a respawn, the arms
  // are put there at once. Zero spring: they hang straight.
  float armRestAngle = 0, armRestSpring = 0, armRestDamper = 0;

  void PlayRunAnimation();
  void StopRunAnimation();
  int reversals() const { return reversals_; }

 protected:
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  // Pulls one arm towards its resting place; `side` +1 puts it forwards (+z), -1 back.
  void RestArm(Rigidbody* hand, float side);
  // Puts a held (kinematic) arm in its resting place at once.
  void PoseHeldArm(Rigidbody* hand, float side);
  int reversals_ = 0;
  bool armsPosedWhileHeld_ = false;
};

class CharacterRotation : public Component {
 public:
  Vec3 targetPosition;
  bool lookingRight = false;
  float rotationForce = 0;
  Rigidbody* hip = nullptr;
  Transform* headSlot = nullptr;

 protected:
  void OnFrame() override;
};

class CharacterMovement : public Component {
 public:
  Rigidbody* rigsToMove = nullptr;
  std::vector<Rigidbody*> rigidbodies;
  std::vector<Rigidbody*> rigsToDown;
  float forceMultiplier = 0;
  float jumpForceMultiplier = 0;
  float jumpTime = 0.5f;
  CharacterStanding* standing = nullptr;
  CharacterInformation* info = nullptr;
  CharacterParameter* characterParameter = nullptr;
  CharacterRotation* rotation = nullptr;
  Event<> onJump;
  Event<> onMove;

  void Move(float direction);
  void Jump(bool force, bool forceWallJump);
  void Sit();

 protected:
  void OnStart() override;
};

}  // namespace rb

namespace rb {

// A side-on body bends its knees backwards and its elbows forwards: when the stickman turns
// to face the other way, its limbs' joint ranges turn with it. For a moment after the turn
// the ranges are soft, so the limbs fold over into the new ranges instead of snapping.
class CharacterLimbMirror : public Component {
 public:
  struct Entry {
    CharacterJoint* joint;
    float low, high;  // authored range, facing +z
  };
  std::vector<Entry> joints;
  CharacterRotation* rotation = nullptr;
  // The turning hip: the limbs flip over when it has turned past side-on.
  Transform* facing = nullptr;
  float softTime = 0.25f;
  float softSpring = 6;

  void Add(CharacterJoint* j);
  bool mirrored() const { return mirrored_; }

 protected:
  void OnFrame() override;

 private:
  void Apply(bool mirrored, bool soft);
  bool mirrored_ = false;
  float softLeft_ = 0;
  std::vector<JointLimitSpring> saved_;
};

}  // namespace rb
