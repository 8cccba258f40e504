#include "stickman/CharacterPart.h"

#include "core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParticles.h"
#include "weapons/WeaponBase.h"

namespace rb {

void CharacterPart::OnCreate() {
  info = GetComponentInParent<CharacterInformation>();
  fighting = GetComponentInParent<CharacterFighting>();
  health = GetComponentInParent<CharacterHealth>();
  rig = GetComponent<Rigidbody>();
  if (rig) rig->maxAngularVelocity = 30;
}

float CharacterPart::GetMaxHp() const { return health ? health->maxHealth : 0.0f; }

void CharacterPart::Impact(CharacterInformation*, const Vec3& force, const Vec3& point) {
  if (!rig || force.Length() <= 1.0f) return;
  float dt = world().time().fixedDeltaTime();
  rig->AddForceAtPosition(Vec3(0, 0.3f * force.y, 0.3f * force.z) * dt, point, ForceMode::Impulse);
}

void CharacterPart::Damage(DamageInformation& damageInfo, CharacterInformation* attacker, WeaponBase* weapon,
                           const Vec3& force, const Vec3& point) {
  if (damageInfo.damageSource != DamageSource::Explosion) damageInfo.isHeadshot = isHead;
  if (health && health->TakeDamage(damageInfo, attacker, weapon)) {
    if (info && info->characterParticles) {
      info->characterParticles->PlayTakeDamageEffect(transform().position(), force);
    }
  }
  Impact(attacker, force, point);
}

void CharacterPart::OnAfterFrame() {
  if (rig) lastVelocity = rig->velocity();
}

void CharacterPart::OnCollisionBegin(const Collision& c) {
  if (!info) return;
  GameObject* other = c.gameObject;
  if (!info->isAlive) {
    // A body gone below the screen is put away there, held still with no colliders: left
    // on the floor down there it would be ground for the living to stand on out of sight.
    if (other->name == "Bottom" && other->CompareTag("KillOnTouch") && !info->freeze) info->Freeze(false);
    return;
  }
  // Landing on top of the border above the screen: the fighter has left the arena (a
  // spring or a blast got it over the edge, where nothing could ever reach it again).
  if (other->name == "Top" && c.contactCount > 0 && c.GetContact(0).normal.y > 0.7f && health) {
    log::Info("{} landed above the screen", info->gameObject().name);
    health->fellOffScreen = true;
    health->Die(nullptr, DamageSource::Trap, nullptr);
    return;
  }
  if (other->CompareTag("KillOnTouch")) {
    const std::string& n = other->name;
    DamageInformation trap(9999, false, false, DamageSource::Trap);
    if (health) {
      health->fellOffScreen = n == "Bottom";
      health->TakeDamage(trap, nullptr, nullptr);
      // Below the screen is out, whatever kept the hit from landing (a shield, a dodge,
      // another hit this frame): this contact will not begin again, and a fighter left
      // standing on the floor down there would never come back.
      if (health->fellOffScreen && info->isAlive && !info->isDemo && !health->EndingGame) {
        health->Die(nullptr, DamageSource::Trap, nullptr);
      }
    }
    Vec3 p = c.contactCount > 0 ? c.GetContact(0).point : transform().position();
    Vec3 euler;
    bool border = true;
    if (n == "Left") euler = {180, 0, 0};
    else if (n == "Right") euler = {0, 0, 0};
    else if (n == "Top") euler = {90, 0, 0};
    else if (n == "Bottom") euler = {-90, 0, 0};
    else border = false;
    if (border && info->characterParticles) info->characterParticles->PlayFalloutEffect(p, euler);
    return;
  }
  if (!c.rigidbody || !fighting) return;
  WeaponBase* weapon = c.rigidbody->gameObject().GetComponent<WeaponBase>();
  if (weapon && !fighting->hasWeapon() && !weapon->shooter) fighting->PickupWeapon(weapon, false);
}

}  // namespace rb
