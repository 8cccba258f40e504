// One body part of a stickman: the way every hit, push and deadly touch reaches it.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class CharacterInformation;
class CharacterFighting;
class CharacterHealth;
class Rigidbody;

class CharacterPart : public Component, public IDamageable {
 public:
  // Found by searching upwards in OnCreate, like fighting and health, so the part must already sit
  // under its stickman.
  CharacterInformation* info = nullptr;
  float maxHp = 100;
  float multiplier = 1, physicsMultiplier = 1, weakness = 1;
  CharacterFighting* fighting = nullptr;
  // The part's own body; without one, Impact does nothing.
  Rigidbody* rig = nullptr;
  Vec3 lastVelocity;
  bool isGun = false;
  float gunHp = 1;
  float currentGunHp = 1;
  std::vector<CharacterPart*> parts;
  // Shared by the parts of one stickman. Without it a hit takes no health but still pushes.
  CharacterHealth* health = nullptr;
  // Decides isHeadshot for every hit except explosions, which keep the value they came with.
  bool isHead = false;
  bool isMainUnify = false;

  bool IsMainUnify() const override { return isMainUnify; }
  void Impact(CharacterInformation* attacker, const Vec3& force, const Vec3& point) override;
  void Damage(DamageInformation& damageInfo, CharacterInformation* attacker, WeaponBase* weapon, const Vec3& force,
              const Vec3& point) override;
  float GetMaxHp() const override;

 protected:
  void OnCreate() override;
  // Refilled each time the part is enabled, not just once.
  void OnEnable() override { currentGunHp = gunHp; }
  void OnAfterFrame() override;
  void OnCollisionBegin(const Collision& c) override;
};

}  // namespace rb
