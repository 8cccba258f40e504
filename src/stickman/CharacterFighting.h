// Holding, dropping and throwing weapons, attacking with them, and punching and kicking
// when unarmed.
#pragma once

#include "core/Curve.h"
#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

// Declares the fighter's weapon and punch state, and the limb component that reports hits back to
// it. CharacterFighting owns the timers and swing flags; each CharacterPunch reads them to judge a
// collision and can stop the swing through stopHit.
class AimHelper;
class CharacterInformation;
class CharacterPunch;
class CharacterRotation;
class ConfigurableJoint;
class Rigidbody;
class WeaponBase;

class CharacterFighting : public Component {
 public:
  AimHelper* aimHelper = nullptr;
  // A Ref, read through Get() and checked for null before use, as the weapon can vanish while
  // held.
  Ref<WeaponBase> equippingWeapon;
  Ref<ConfigurableJoint> holdWeaponJoint;
  float rotationHoldForce = 500;
  float positionHoldForce = 100;
  Rigidbody *leftHand = nullptr, *rightHand = nullptr, *leftKnee = nullptr, *rightKnee = nullptr,
            *rightElbow = nullptr, *torso = nullptr, *rightArm = nullptr;
  CharacterPunch *leftHandPunch = nullptr, *rightHandPunch = nullptr, *leftKneePunch = nullptr;
  Transform* holdPosition = nullptr;
  CharacterInformation* info = nullptr;
  // Starts above DoPunch's 0.4 s wait, so the first punch is not held back.
  float sincePunch = 10;
  float punchCD = 0;
  int punchesLanded = 0;  // hits by this stickman's fists and knees (for the match report)
  float counter = 0;
  // Set by CharacterPunch to cut the current swing short; PunchRoutine clears it.
  bool stopHit = false;
  bool isSwinging = false;
  float punchForce = 100;
  float punchTime = 0.25f;
  Curve punchCurve;
  // False at the start, so the right fist goes first.
  bool hitLeft = false;
  CharacterRotation* rotation = nullptr;
  float dropForceMultiplier = 1000;
  float dropTorqueMultiplier = 1000000;

  // True after a pickup, false after a drop; a forced swap sends false, then true.
  Event<bool> OnWeaponChange;
  Event<> onAttack;
  Event<> onThrow;
  Event<> onPickup;

  bool hasWeapon() const;
  int GetWeaponCurrentAmmo() const;
  void PickupWeapon(WeaponBase* weapon, bool forcePick);
  void DropWeapon();
  void Attack(bool isPress);
  bool DoPunch();

 protected:
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  Routine PunchRoutine(Rigidbody* rig, float multiplier, float timeToPunch, Curve curve, CharacterPunch* punchPart);
  Routine RestoreLayerLater(Ref<WeaponBase> weapon);
};

// Turns a fast collision of a limb during a punch into a hit.
class CharacterPunch : public Component {
 public:
  AimHelper* aimHelper = nullptr;
  CharacterFighting* fighting = nullptr;
  CharacterInformation* info = nullptr;
  float forceMultiplier = 1;
  bool isSetPunch = false;
  // Far enough in the past that a hit at time 0 still passes the 0.2 s check.
  double lastTimeCheckDamage = -100;

 protected:
  void OnCreate() override;
  void OnCollisionBegin(const Collision& c) override;
};

}  // namespace rb
