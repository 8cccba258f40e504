/*
 * Keeps one stickman's state up to date frame by frame and passes requests on to the components
 * beside it. OnCreate finds those components, and OnStart collects the ground checkers and records
 * the pose the body was built in. OnFrame then refreshes the grounding and the timers. Freezing,
 * pushing and reassembling act directly on the rigid bodies, while healing, colour, outfit and
 * sounds are forwarded, and dropped quietly when the receiver is null. Reassemble needs the pose
 * from OnStart: before that it moves nothing.
 */
#include "stickman/CharacterInformation.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterOutfit.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterParticles.h"
#include "stickman/CharacterRenderer.h"
#include "stickman/PartCheckCollision.h"
#include "stickman/PlayRandomSound.h"

namespace rb {

bool CharacterInformation::IsPlayer() const { return characterParameter && characterParameter->isPlayer; }

void CharacterInformation::OnCreate() {
  aimHelper = GetComponentInChildren<AimHelper>(true);
  characterParameter = GetComponent<CharacterParameter>();
  // References that were set before creation are kept; only the empty ones are looked up.
  if (!characterHealth) characterHealth = GetComponent<CharacterHealth>();
  if (!characterParticles) characterParticles = GetComponent<CharacterParticles>();
  if (!characterFighting) characterFighting = GetComponent<CharacterFighting>();
  if (!characterRenderer) characterRenderer = GetComponent<CharacterRenderer>();
}

void CharacterInformation::OnStart() {
  groundCheckers.clear();
  GetComponentsInChildren<PartCheckCollision>(groundCheckers, false);
  for (Rigidbody* rb : rigidbodies) {
    if (rb) rb->maxAngularVelocity = 20;
  }
  builtPose_.clear();
  // Poses are stored relative to the root, so they hold wherever the root stands or turns later:
  // Reassemble multiplies the root's rotation of that moment back in.
  const Quat toRoot = transform().rotation().Inverse();
  for (Rigidbody* rb : rigidbodies) {
    if (rb) builtPose_.push_back({rb, transform().InverseTransformPoint(rb->position()), toRoot * rb->transform().rotation()});
  }
}

// The first pass finds where the built pose would put the hip with the root as it stands now; the
// second shifts every part by the difference. If the hip would come out at y = 1 and hipAt has y =
// 4, every part lands 3 higher. The root itself does not move.
void CharacterInformation::Reassemble(const Vec3& hipAt) {
  Vec3 hip;
  for (const PartPose& p : builtPose_) {
    if (p.body == mainRig) hip = transform().TransformPoint(p.position);
  }
  for (const PartPose& p : builtPose_) {
    p.body->transform().SetPositionAndRotation(transform().TransformPoint(p.position) + (hipAt - hip),
                                               transform().rotation() * p.rotation);
    if (!p.body->isKinematic) {
      p.body->SetVelocity({});
      p.body->SetAngularVelocity({});
    }
  }
}

void CharacterInformation::OnFrame() {
  float dt = world().time().deltaTime();
  // Set again on every dead frame, so the timer ends each one at -10 plus one frame time and can
  // only start to climb once isAlive is true.
  if (!isAlive) isFallen = -10;
  // Must come before the grounded timer below, which reads the isGrounded worked out here.
  CheckIfGrounded();
  isFallen += dt;
  sinceJumped += dt;
  sinceWall += dt;
  if (isGrounded) {
    sinceGrounded = 0;
  } else {
    sinceGrounded += dt;
  }
}

void CharacterInformation::CheckIfGrounded() {
  isGrounded = false;
  // Cleared on every check, so a body the stickman no longer stands on is not remembered.
  touchingRigidbody.Reset();
  Vec3 head = headTransform ? headTransform->position() : transform().position();
  for (PartCheckCollision* c : groundCheckers) {
    if (!c || !c->isGrounded) continue;
    float d = Vec3::Distance(head, c->collisionPosition);
    if (d < shortestDistanceFromHeadToGround || !isGrounded) {
      shortestDistanceFromHeadToGround = d;
      landPosition = c->collisionPosition;
    }
    // Feet may still touch the floor just after take-off, so contacts do not count as ground for
    // 0.2 seconds after a jump: at 0.15 a touching foot leaves isGrounded false, at 0.25 it sets
    // it.
    if (sinceJumped > 0.2f) {
      isGrounded = true;
      touchingRigidbody = c->touchingRigidbody;
      landPosition = c->collisionPosition;
    }
  }
}

// Each body gets the whole force times the fixed step, not a share of it: a force of 100 at a step
// of 0.02 gives 2 to every body.
void CharacterInformation::AddForceAllRigid(const Vec3& force, ForceMode mode) {
  float dt = world().time().fixedDeltaTime();
  for (Rigidbody* rb : rigidbodies) {
    if (rb) rb->AddForce(force * dt, mode);
  }
}

namespace {
// Every collider of the body, those of its child pieces too (a shin's sole).
void SetBodyColliders(Rigidbody* rb, bool on) {
  std::vector<Collider*> cols;
  rb->gameObject().GetComponentsInChildren<Collider>(cols, true);
  for (Collider* c : cols) {
    // A child piece could have a rigid body of its own; its colliders belong to that body and are
    // left as they are.
    if (c->attachedRigidbody() == rb) c->SetEnabled(on);
  }
}
}  // namespace

// Kinematic bodies no longer answer to forces, so the stickman stays put. With enableCollider
// false it also stops being solid, as for a dead body put away below the screen.
void CharacterInformation::Freeze(bool enableCollider) {
  freeze = true;
  for (Rigidbody* rb : rigidbodies) {
    if (!rb) continue;
    rb->isKinematic = true;
    SetBodyColliders(rb, enableCollider);
  }
}

void CharacterInformation::Unfreeze() {
  freeze = false;
  for (Rigidbody* rb : rigidbodies) {
    if (!rb) continue;
    rb->isKinematic = false;
    // Colliders come back on whatever Freeze was called with.
    SetBodyColliders(rb, true);
  }
}

Routine CharacterInformation::ImmortalRoutine(float duration) {
  log::Info("Immortal");
  if (characterParticles) characterParticles->PlayImmoEffect();
  if (characterHealth) characterHealth->CanTakeDamage = false;
  co_await WaitSeconds(duration);
  if (characterParticles) characterParticles->StopImmoEffect();
  if (characterHealth) characterHealth->CanTakeDamage = true;
}

void CharacterInformation::Immortal(float duration) {
  // The earlier routine must not reach its end, or it would switch damage back on too soon. With 3
  // seconds given at time 0 and 3 more at time 1, protection lasts until 4, not 3.
  if (cImmo) StopRoutine(cImmo);
  cImmo = StartRoutine(ImmortalRoutine(duration));
}

void CharacterInformation::Heal(float value) {
  if (characterParticles && mainRig) characterParticles->PlaySmallHealthEffect(mainRig->transform().position());
  if (characterHealth) characterHealth->HealStickman(value);
}

void CharacterInformation::Heal() {
  if (characterParticles && mainRig) characterParticles->PlayHealthEffect(mainRig->transform().position());
  if (characterHealth) characterHealth->HealStickman();
}

void CharacterInformation::HealGetKill() {
  if (!characterParameter || !characterHealth) return;
  // The parameter is a share of maximum health: 0.1 with a maximum of 200 heals 20.
  Heal(characterParameter->GetHealGotKill() * characterHealth->maxHealth);
}

void CharacterInformation::DropWeapon() {
  if (characterFighting) characterFighting->DropWeapon();
}

void CharacterInformation::SetColor(const Color& c) {
  if (characterRenderer) characterRenderer->SetColor(c, true);
  if (characterParticles) characterParticles->SetParticleColors(c);
}

void CharacterInformation::SetParticleColor(const Color& c) {
  if (characterParticles) characterParticles->SetParticleColors(c);
}

void CharacterInformation::ShowHit() {
  if (characterRenderer) characterRenderer->FlashColorOnHit();
}

int CharacterInformation::GetHealthPercent() const {
  if (!characterHealth || characterHealth->maxHealth <= 0) return 0;
  float f = mathf::Clamp(characterHealth->currentHealth / characterHealth->maxHealth, 0.0f, 1.0f);
  // The fraction is cut off, not rounded: 1 health of 250 gives 0 although some is left.
  return static_cast<int>(f * 100.0f);
}

Vec3 CharacterInformation::GetPlayerPosition() const {
  return mainRig ? mainRig->transform().position() : transform().position();
}

void CharacterInformation::SetOutFit(const OutfitData* od) {
  // Remembered even when there is no outfit component to draw it.
  activeOutfit = od;
  if (characterOutfit) characterOutfit->SetOutfit(od);
}

void CharacterInformation::PlayGetHit() {
  if (soundTakeDamage) soundTakeDamage->PlaySound();
}
void CharacterInformation::PlayJump() {
  if (soundJump) soundJump->PlaySound();
}
void CharacterInformation::PlaySwing() {
  if (soundSwing) soundSwing->PlaySound();
}
void CharacterInformation::PlayDie() {
  if (soundDie) soundDie->PlaySound();
}

}  // namespace rb
