/*
 * Carries a weapon in the right hand by forces and a joint, and swings fists or the left knee when
 * there is none. Attack passes the press to the held weapon, or else to DoPunch, which starts a
 * PunchRoutine that pushes one limb over several physics steps. That limb's CharacterPunch turns
 * its collisions into damage; the two sides talk through sincePunch, isSwinging, stopHit and
 * isSetPunch. What PickupWeapon changes in the weapon's layer, drag and scale, DropWeapon changes
 * again on release.
 */
#include "stickman/CharacterFighting.h"

#include "arena/CameraShakeController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/CameraShake.h"
#include "fight/GameReports.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterParticles.h"
#include "stickman/Locomotion.h"
#include "stickman/StayInDimension.h"
#include "weapons/WeaponBase.h"

namespace rb {

// The limb pointers must be set before this runs, as the punch parts are looked up on them only
// here. A limb without one leaves a null, and PunchRoutine then ends at once.
void CharacterFighting::OnCreate() {
  if (!info) info = GetComponent<CharacterInformation>();
  leftHandPunch = leftHand ? leftHand->GetComponent<CharacterPunch>() : nullptr;
  rightHandPunch = rightHand ? rightHand->GetComponent<CharacterPunch>() : nullptr;
  leftKneePunch = leftKnee ? leftKnee->GetComponent<CharacterPunch>() : nullptr;
  rotation = GetComponent<CharacterRotation>();
}

bool CharacterFighting::hasWeapon() const {
  WeaponBase* w = equippingWeapon.Get();
  return w && !w->IsDestroyRequested();
}

int CharacterFighting::GetWeaponCurrentAmmo() const {
  WeaponBase* w = equippingWeapon.Get();
  return w ? w->currentAmmo : 0;
}

void CharacterFighting::OnPhysicsStep() {
  float dt = world().time().fixedDeltaTime();
  WeaponBase* w = equippingWeapon.Get();
  if (w && w->rigid && aimHelper && aimHelper->aimTarget && aimHelper->aimPosition) {
    // A target at local z -2 gives s = -1, which puts the hold point half a unit backwards along
    // forward; z = 0 counts as forward.
    float s = aimHelper->aimTarget->localPosition().z >= 0 ? 1.0f : -1.0f;
    Vec3 p = aimHelper->aimPosition->position() + transform().forward() * (s * 0.5f);
    Vec3 pull = (p - w->rigid->position()) * (positionHoldForce * dt);
    w->rigid->AddForce(pull, ForceMode::Acceleration);
    Vec3 r = w->rigid->transform().right();
    Vec3 d = aimHelper->Value();
    float a = Vec3::Angle(d, r);
    // The cross product is the axis that turns the weapon's right side towards the aim, and the
    // angle scales it, so the torque fades to zero as the two line up.
    w->rigid->AddTorque(Vec3::Cross(r, d) * (a * rotationHoldForce * dt), ForceMode::Acceleration);
  }
  counter += dt;
  sincePunch += dt;
  punchCD += dt;
}

// A held weapon stays unless forcePick is set; then it is dropped first, so its joint and
// references are released before the new weapon takes over the same fields.
void CharacterFighting::PickupWeapon(WeaponBase* weapon, bool forcePick) {
  if (!weapon) return;
  if (hasWeapon()) {
    if (!forcePick) return;
    DropWeapon();
  }
  if (info && info->IsPlayer()) {
    reports::AddMissionProgress(MissionType::PickupWeapon, 1);
  }
  weapon->transform().SetLocalScale({1, 1, 1});
  if (weapon->rigid) weapon->rigid->angularDrag = 20;
  weapon->Equip();
  equippingWeapon = weapon;
  weapon->shooter = info;
  weapon->owner = this;
  // This comes before the joint is made, because the anchor below is computed from where the
  // weapon's body is at that moment.
  if (holdPosition) weapon->transform().SetPosition(holdPosition->position());
  int layer = torso ? torso->gameObject().layer() : gameObject().layer();
  for (Collider* c : weapon->cols) {
    if (c) c->gameObject().SetLayer(layer);
  }
  if (ConfigurableJoint* old = holdWeaponJoint.Get()) world().Destroy(old);
  holdWeaponJoint.Reset();
  if (rightHand && weapon->rigid) {
    auto& j = rightHand->gameObject().AddComponent<ConfigurableJoint>();
    // Position is locked but rotation is free: the hand carries the weapon while the torque in
    // OnPhysicsStep turns it to the aim.
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Free;
    j.projectPositionAndRotation = true;
    j.anchor = rightHand->transform().InverseTransformPoint(weapon->rigid->transform().position());
    j.connectedBody = weapon->rigid;
    holdWeaponJoint = &j;
  }
  if (auto* stay = weapon->GetComponent<CharacterStayInDimension>()) stay->SetEnabled(false);
  OnWeaponChange.Invoke(true);
  onPickup.Invoke();
}

// Holds a Ref rather than a pointer, since the weapon may be destroyed during the wait.
Routine CharacterFighting::RestoreLayerLater(Ref<WeaponBase> weapon) {
  co_await WaitSeconds(1.0f);
  // Taken up again in the meantime, it is on its new holder's layer and stays there.
  if (WeaponBase* w = weapon.Get(); w && !w->isHeld()) {
    for (Collider* c : w->cols) {
      if (c) c->gameObject().SetLayer(0);
    }
  }
}

void CharacterFighting::DropWeapon() {
  WeaponBase* w = equippingWeapon.Get();
  if (!w) return;
  w->shooter.Reset();
  if (auto* stay = w->GetComponent<CharacterStayInDimension>()) stay->SetEnabled(true);
  // An inactive fighter skips the delayed routine and gives the colliders layer 0 at once.
  if (isActiveAndEnabled()) {
    StartRoutine(RestoreLayerLater(Ref<WeaponBase>(w)));
  } else {
    for (Collider* c : w->cols) {
      if (c) c->gameObject().SetLayer(0);
    }
  }
  if (ConfigurableJoint* j = holdWeaponJoint.Get()) world().Destroy(j);
  holdWeaponJoint.Reset();
  float dt = world().time().deltaTime();
  if (w->rigid) {
    w->rigid->AddForce(Vec3(0, 1, 0) * (dropForceMultiplier * dt), ForceMode::Impulse);
    w->rigid->AddTorque(Vec3(1, 0, 0) * (dropTorqueMultiplier * dt), ForceMode::Acceleration);
    w->rigid->angularDrag = 0;
  }
  w->transform().SetLocalScale({1.25f, 1.25f, 1.25f});
  w->UnEquip();
  // Emptied before the events go out, so their listeners already find the fighter unarmed.
  equippingWeapon.Reset();
  OnWeaponChange.Invoke(false);
  onThrow.Invoke();
}

void CharacterFighting::Attack(bool isPress) {
  if (WeaponBase* w = equippingWeapon.Get()) {
    if (w->TryShoot(isPress)) onAttack.Invoke();
    return;
  }
  if (isPress && DoPunch()) onAttack.Invoke();
}

bool CharacterFighting::DoPunch() {
  if (sincePunch < 0.4f || !info) return false;
  // Airborne for over 0.3 s, or within 0.4 s of a jump, the fighter kicks at twice a fist's
  // multiplier. A kick leaves hitLeft alone, so the fists go on alternating where they stopped.
  if (info->sinceGrounded > 0.3f || info->sinceJumped < 0.4f) {
    StartRoutine(PunchRoutine(leftKnee, 3.0f, punchTime, punchCurve, leftKneePunch));
  } else {
    if (hitLeft) StartRoutine(PunchRoutine(leftHand, 1.5f, punchTime, punchCurve, leftHandPunch));
    else StartRoutine(PunchRoutine(rightHand, 1.5f, punchTime, punchCurve, rightHandPunch));
    hitLeft = !hitLeft;
  }
  return true;
}

// Runs t from 0 to 1 over timeToPunch seconds: at 0.25 s and a physics step of 0.02 s, t grows by
// 0.08, which makes 13 pushes. Death or stopHit ends the swing early.
Routine CharacterFighting::PunchRoutine(Rigidbody* rig, float multiplier, float timeToPunch, Curve curve,
                                        CharacterPunch* punchPart) {
  if (!rig || !punchPart) co_return;
  bool started = false;
  sincePunch = 0;
  float t = 0;
  punchPart->isSetPunch = true;
  if (info && info->characterParticles && aimHelper && aimHelper->aimTarget) {
    info->characterParticles->PlayPunchEffect(rig->transform().position(), aimHelper->aimTarget->position());
  }
  if (info) info->PlaySwing();
  if (aimHelper) camera::Shake(-aimHelper->Value());
  while (t < 1 && info && info->isAlive && !stopHit) {
    co_await NextPhysicsStep();
    float dt = world().time().fixedDeltaTime();
    // The swing counts as begun once the curve rises above zero; with a punchTime above 1,
    // CharacterPunch ignores contacts until then.
    if (curve.Evaluate(t) > 0 && !started) {
      started = true;
      isSwinging = true;
    }
    t += dt / std::max(timeToPunch, 1e-3f);
    Vec3 d = aimHelper ? aimHelper->Value() : Vec3();
    float k = dt * multiplier * punchForce * curve.Evaluate(t);
    rig->AddForce(d * k, ForceMode::Acceleration);
    if (torso) torso->AddForce(d * (k * 0.03f), ForceMode::Acceleration);
    // Losing a tenth of its speed each step keeps the limb from gathering speed without limit.
    rig->SetVelocity(rig->velocity() * 0.9f);
  }
  // Cleared however the loop ended; a stopHit left true would end the next swing before its first
  // push.
  stopHit = false;
  isSwinging = false;
  punchPart->isSetPunch = false;
}

void CharacterPunch::OnCreate() {
  fighting = GetComponentInParent<CharacterFighting>();
  info = GetComponentInParent<CharacterInformation>();
}

void CharacterPunch::OnCollisionBegin(const Collision& c) {
  if (!fighting || !info) return;
  if (c.relativeVelocity.Length() < 5) return;
  // With punchTime below 1, contacts count only until sincePunch passes 0.2 s: at 0.15 one hits,
  // at 0.25 it does not. Above 1, isSwinging decides instead.
  if ((fighting->sincePunch > 0.2f && fighting->punchTime < 1) || (fighting->punchTime > 1 && !fighting->isSwinging) ||
      !isSetPunch) {
    return;
  }
  // Striking something without a rigidbody ends the swing and restarts DoPunch's 0.4 s wait.
  if (!c.rigidbody) {
    fighting->stopHit = true;
    fighting->sincePunch = 0;
    return;
  }
  double now = world().time().time();
  // At most one contact per 0.2 s gets through for this limb, so touching several body parts in
  // quick succession does not hurt once for each.
  if (!info->isAlive || now - lastTimeCheckDamage < 0.2) return;
  lastTimeCheckDamage = now;
  IDamageable* target = nullptr;
  for (auto& comp : c.rigidbody->gameObject().components()) {
    if ((target = dynamic_cast<IDamageable*>(comp.get()))) break;
  }
  if (!target) return;
  int dmg = info->characterParameter ? info->characterParameter->GetPunchDamage() : 20;
  DamageInformation rec(static_cast<float>(dmg), false, false, DamageSource::Punch);
  Vec3 dir = aimHelper ? aimHelper->Value() : Vec3();
  // With forceMultiplier 1 the push is 1125 along the aim, or zero without an aimHelper.
  target->Damage(rec, info, nullptr, dir * (forceMultiplier * 15 * 75), c.rigidbody->transform().position());
  ++fighting->punchesLanded;
}

}  // namespace rb
