// The brain of a computer-controlled stickman. Every physics step it picks an opponent,
// fetches a free weapon while it has none, keeps a distance band to its opponent (wider
// while armed), aims with a vertical error that shrinks as the player's level rises, attacks
// when settled in its band or close enough to punch, and jumps at random, at walls and
// towards weapons above it. It acts only through the controls a player has: run, jump, aim
// and attack.
#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace rb {

class AimHelper;
class CharacterFighting;
class CharacterHealth;
class CharacterInformation;
class CharacterMovement;
class CharacterRotation;
class CharacterStep;
class WeaponBase;
class WeaponSpawnController;

// Damage taken from one registered opponent over the last tally period.
struct AttackerDamage {
  Ref<CharacterInformation> attacker;
  float totalDamage = 0;
  void Reset() { totalDamage = 0; }
};

class AIController : public Component {
 public:
  CharacterInformation* info = nullptr;
  AimHelper* aimHelper = nullptr;
  CharacterFighting* fighting = nullptr;
  CharacterHealth* health = nullptr;
  CharacterRotation* rotation = nullptr;
  CharacterMovement* movement = nullptr;
  CharacterStep* step = nullptr;
  std::vector<Ref<CharacterInformation>> listEnemy;
  std::vector<Ref<AIController>> otherAIs;
  float punchRange = 1.0f;
  float gunRange = 4.5f;
  float sinceCheckDamage = 0;
  float rangeDelta = 0.3f;
  float startDelay = 2;
  float delayCheck = 3;
  bool canAttack = false;
  std::vector<AttackerDamage> damageInfos;
  Ref<CharacterInformation> targetEnemy;
  Ref<WeaponBase> _targetWeaponBase;
  Transform* specialTarget = nullptr;
  Vec3 difficultDelta;
  double lastTimeResetDelta = 0;
  float timeBetweenReset = 1;
  WeaponSpawnController* _weaponSpawnController = nullptr;

  float playingRange() const;

  void RegisterEnemies(const std::vector<CharacterInformation*>& inputList);
  void ResetDelay() { startDelay = 1; }
  void ResetTarget();

  WeaponBase* GetTargetWeapon() const;
  CharacterInformation* GetNearestTargetEnemy() const;
  void InitNewDeltaAim();
  void KeepRangeWithStickman();
  void ToTargetWeapon();
  void CheckWallToJump();
  void AttackTargetStickman();
  void AIJump();
  void OnStickmanTakeDamage(CharacterInformation* attacker, float damage);

  // A weapon chased for kChaseLimit seconds without being reached (on a platform out of
  // jumping reach) is left alone for kGiveUpFor seconds, and the brain fights meanwhile.
  static constexpr float kChaseLimit = 8.0f;
  static constexpr float kGiveUpFor = 15.0f;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  void CheckDamage();
  uint64_t damageSub_ = 0;
  float blockedFor_ = 0;  // running without getting anywhere
  float lastWallSide_ = 0;  // the side (sign of z) of the last wall jumped off since landing
  void TrackWeaponChase(float dt);
  bool GivenUp(const WeaponBase* w) const;
  Ref<WeaponBase> chased_;
  float chaseTime_ = 0;
  std::vector<std::pair<Ref<WeaponBase>, float>> givenUp_;  // weapon, seconds left
  mutable std::vector<WeaponBase*> weaponScratch_;
};

}  // namespace rb
