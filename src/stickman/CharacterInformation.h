// The hub of one stickman: whether it lives, stands, is frozen or immortal, its timers,
// counters and colour, and the references every other stickman component goes through.
//
// A stickman is a ragdoll of rigid bodies (children of the root object) that stays in the
// play plane x = 0; its look is thick lines through its joints and a round head.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace rb {

class PartCheckCollision;
class CharacterRenderer;
class CharacterHealth;
class CharacterMovement;
class CharacterOutfit;
class CharacterParameter;
class CharacterParticles;
class CharacterFighting;
class AimHelper;
class PlayRandomSound;
struct OutfitData;

class CharacterInformation : public Component {
 public:
  bool isAlive = false;
  bool isGrounded = false;
  Ref<Rigidbody> touchingRigidbody;
  float sinceGrounded = 0;
  float sinceWall = 1;
  // Recovery timer: -10 while dead, 0 on respawn, grows by the frame time; balance works
  // only while it is above 0.
  float isFallen = 0;
  float shortestDistanceFromHeadToGround = 0;
  float sinceJumped = 0;
  bool freeze = false;
  int jumpTick = 0;
  Vec3 landPosition;
  Vec3 groundNormal, wallNormal;
  std::vector<PartCheckCollision*> groundCheckers;
  Transform* headTransform = nullptr;
  Rigidbody* mainRig = nullptr;
  Rigidbody* holderRig = nullptr;
  std::vector<Rigidbody*> rigidbodies;
  CharacterRenderer* characterRenderer = nullptr;
  CharacterHealth* characterHealth = nullptr;
  CharacterMovement* characterMovement = nullptr;
  CharacterOutfit* characterOutfit = nullptr;
  CharacterParameter* characterParameter = nullptr;
  CharacterParticles* characterParticles = nullptr;
  CharacterFighting* characterFighting = nullptr;
  // The object whose position tween slides the whole stickman (its root).
  Transform* tweener = nullptr;
  RoutineHandle cImmo;
  bool isDemo = false;
  // True for the fighter the player steers (its parameters' flag, which the match sets).
  bool IsPlayer() const;
  int kills = 0;
  int headShots = 0;
  float damage = 0;
  float damageTaken = 0;
  AimHelper* aimHelper = nullptr;
  const OutfitData* activeOutfit = nullptr;
  PlayRandomSound* soundTakeDamage = nullptr;
  PlayRandomSound* soundJump = nullptr;
  PlayRandomSound* soundSwing = nullptr;
  PlayRandomSound* soundDie = nullptr;

  void CheckIfGrounded();
  // Puts every body part back in the pose the stickman was built in, its hip at `hipAt`,
  // at rest: for a body the physics has thrown or torn far apart.
  void Reassemble(const Vec3& hipAt);
  void AddForceAllRigid(const Vec3& force, ForceMode mode);
  void Freeze(bool enableCollider);
  void Unfreeze();
  void Immortal(float duration);
  void Heal(float value);
  void Heal();
  void HealGetKill();
  void SetPlayerParameter() {}
  void DropWeapon();
  void SetColor(const Color& c);
  void SetParticleColor(const Color& c);
  void ShowHit();
  int GetHealthPercent() const;
  Vec3 GetPlayerPosition() const;
  void SetOutFit(const OutfitData* od);
  void PlayGetHit();
  void PlayJump();
  void PlaySwing();
  void PlayDie();

  // Standing height of the head above the feet, measured from the template (world units).
  float standingHeadHeight = 1.6f;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  Routine ImmortalRoutine(float duration);
  struct PartPose {
    Rigidbody* body;
    Vec3 position;  // in the stickman's own (root) space
    Quat rotation;
  };
  std::vector<PartPose> builtPose_;  // taken when it first runs, before anything moved it
};

}  // namespace rb
