/*
 * Makes one pass of decisions per physics step: choose a weapon or an opponent, move, then aim and
 * attack. The order matters, because KeepRangeWithStickman sets canAttack and the attack test at
 * the end of the pass reads it. Jumps requested along the way go through AIJump, which reads and
 * rewrites the contact timers, wall normal and air-jump count kept on CharacterInformation.
 * Opponents come from RegisterEnemies, so until it has run there is no one to target.
 */
#include "stickman/AIController.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "fight/ProgressionCalls.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/Locomotion.h"
#include "weapons/Spawners.h"
#include "weapons/WeaponBase.h"

namespace rb {

namespace {

// The squared length is compared, so a vector shorter than 0.00001 counts as zero.
bool IsZero(const Vec3& v) { return v.SqrLength() < 1e-10f; }

bool Alive(CharacterInformation* c) { return c && c->isAlive; }

}  // namespace

float AIController::playingRange() const {
  return fighting && fighting->hasWeapon() ? gunRange : punchRange;
}

// Parts assigned beforehand are kept and the missing ones are looked up on the same object. The
// subscription's id is stored because OnDestroyed needs it to remove the callback, which captures
// this object.
void AIController::OnCreate() {
  if (!info) info = GetComponent<CharacterInformation>();
  if (!fighting) fighting = GetComponent<CharacterFighting>();
  if (!health) health = GetComponent<CharacterHealth>();
  if (!rotation) rotation = GetComponent<CharacterRotation>();
  if (!movement) movement = GetComponent<CharacterMovement>();
  if (!step) step = GetComponent<CharacterStep>();
  if (!aimHelper && info) aimHelper = info->aimHelper;
  if (health) {
    damageSub_ = health->OnStickmanTakeDamage.Add(
        [this](CharacterInformation* attacker, float damage) { OnStickmanTakeDamage(attacker, damage); });
  }
}

void AIController::OnDestroyed() {
  if (health && damageSub_) health->OnStickmanTakeDamage.Remove(damageSub_);
  damageSub_ = 0;
}

void AIController::OnEnable() {
  if (!_weaponSpawnController) _weaponSpawnController = WeaponSpawnController::gInstance();
}

// Rebuilds the opponents and their damage tallies together, so they match one to one. The new
// rangeDelta gives this brain its own band width, so several brains do not all stop at the same
// distance.
void AIController::RegisterEnemies(const std::vector<CharacterInformation*>& inputList) {
  listEnemy.clear();
  damageInfos.clear();
  for (CharacterInformation* c : inputList) {
    listEnemy.emplace_back(c);
    AttackerDamage d;
    d.attacker = c;
    damageInfos.push_back(d);
  }
  rangeDelta = Random::Global().Range(0.2f, 0.5f);
}

void AIController::ResetTarget() {
  targetEnemy.Reset();
  for (auto& d : damageInfos) d.Reset();
}

// Damage from an attacker who was not registered has no tally and is dropped.
void AIController::OnStickmanTakeDamage(CharacterInformation* attacker, float damage) {
  if (!attacker) return;
  for (auto& d : damageInfos) {
    if (d.attacker.Get() == attacker) {
      d.totalDamage += damage;
      return;
    }
  }
}

void AIController::CheckDamage() {
  sinceCheckDamage = 0;
  for (auto& d : damageInfos) {
    if (d.attacker.Get() != info) d.Reset();
  }
}

// Returns the nearest weapon that has no shooter, is not given up and lies less than 1000 units
// away, or null when there is none.
WeaponBase* AIController::GetTargetWeapon() const {
  if (!_weaponSpawnController || !info || !info->mainRig) return nullptr;
  std::vector<WeaponBase*>& list = weaponScratch_;  // kept: this runs every step
  list.clear();
  _weaponSpawnController->GetCanPickupWeaponList(list);
  if (list.empty()) return nullptr;
  Vec3 me = info->mainRig->position();
  WeaponBase* best = nullptr;
  float bestDistance = 1000;
  for (WeaponBase* w : list) {
    if (!w || w->shooter || GivenUp(w)) continue;
    Vec3 p = w->transform().position();
    // Written as a negation so that a height that is not a number is rejected too.
    if (!(p.y > -6.5f)) continue;
    float d = Vec3::Distance(p, me);
    if (d < bestDistance) {
      bestDistance = d;
      best = w;
    }
  }
  return best;
}

bool AIController::GivenUp(const WeaponBase* w) const {
  for (const auto& [weapon, left] : givenUp_) {
    if (weapon.Get() == w && left > 0) return true;
  }
  return false;
}

// Expects _targetWeaponBase to have been chosen for this step. Having no target restarts the
// clock, while changing targets does not.
void AIController::TrackWeaponChase(float dt) {
  for (auto& entry : givenUp_) entry.second -= dt;
  std::erase_if(givenUp_, [](const auto& e) { return e.second <= 0 || !e.first.Get(); });
  WeaponBase* w = _targetWeaponBase.Get();
  if (!w) {
    chased_.Reset();
    chaseTime_ = 0;
    return;
  }
  // Going for another weapon is the same chase: below two weapons out of reach the nearest
  // changed with every jump, the clock never reached its limit, and the brain jumped at
  // them for the rest of the match instead of fighting.
  chased_ = w;
  chaseTime_ += dt;
  if (chaseTime_ < kChaseLimit) return;
  // The weapon targeted at this moment is given up, even if most of the time went on another.
  // Choosing again at once keeps the rest of this step from going after it.
  givenUp_.emplace_back(chased_, kGiveUpFor);
  chased_.Reset();
  chaseTime_ = 0;
  _targetWeaponBase = GetTargetWeapon();
}

// The choice is random among the living, active opponents; distance plays no part.
CharacterInformation* AIController::GetNearestTargetEnemy() const {
  std::vector<CharacterInformation*> candidates;
  for (const auto& r : listEnemy) {
    CharacterInformation* c = r.Get();
    if (!c || c == info || !c->gameObject().activeInHierarchy() || !c->isAlive) continue;
    candidates.push_back(c);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(Random::Global().Range(0, static_cast<int>(candidates.size())))];
}

// Draws a new vertical aim error. At level 50 it lies within (150 - 50) * 0.025 + 0.5 = 3 units
// either way, at level 100 within 1.75, and above that within 0.5. A character's own level, when
// above zero, replaces the current playing level.
void AIController::InitNewDeltaAim() {
  lastTimeResetDelta = world().time().time();
  const CharacterParameter* numbers = info ? info->characterParameter : nullptr;
  int level = numbers && numbers->level > 0 ? numbers->level : progress::CurrentPlayingLevel();
  float r = level <= 100 ? static_cast<float>(150 - level) * 0.025f + 0.5f : 0.5f;
  difficultDelta = Vec3(0, Random::Global().Range(-r, r), 0);
}

// Steps back when too near, closes in when too far, and stands ready to attack in between. Unarmed
// with range 1 and rangeDelta 0.3 the band is 0.7 to 1.3; for half a second after a punch it
// doubles to 1.4 to 2.6, so the stickman backs off after hitting.
void AIController::KeepRangeWithStickman() {
  CharacterInformation* target = targetEnemy.Get();
  if (!target || !target->mainRig || !info || !info->mainRig) return;
  float ownZ = info->mainRig->position().z;
  float targetZ = target->mainRig->position().z;
  float dz = std::fabs(targetZ - ownZ);
  bool armed = fighting && fighting->hasWeapon();
  float m = armed ? 1.0f : (fighting && fighting->sincePunch < 0.5f ? 2.0f : 1.0f);
  float range = playingRange();
  float d = 0;
  if (dz < m * range * (1 - rangeDelta)) d = -1;
  else if (dz > m * range * (1 + rangeDelta)) d = 1;
  // Turns towards or away into a direction along z: with the target at 2 and this stickman at 5,
  // closing in (d = 1) gives -1.
  float move = targetZ - ownZ >= 0 ? d : -d;
  if (move == 0) {
    if (step) step->StopRunAnimation();
    canAttack = true;
  } else {
    if (step) step->PlayRunAnimation();
    if (movement) movement->Move(move);
    CheckWallToJump();
    canAttack = false;
  }
}

void AIController::ToTargetWeapon() {
  WeaponBase* w = _targetWeaponBase.Get();
  if (!w || !info || !info->mainRig) return;
  if (step) step->PlayRunAnimation();
  float dz = w->transform().position().z - info->mainRig->position().z;
  if (movement) movement->Move(dz >= 0 ? 1.0f : -1.0f);
  CheckWallToJump();
}

void AIController::CheckWallToJump() {
  // A wall touched within the last 0.4 seconds still counts, so a brief loss of contact does not
  // cancel the jump.
  if (info && info->sinceWall < 0.4f) AIJump();
}

void AIController::AttackTargetStickman() {
  if (Random::Global().Range(0, 1000) <= 2) AIJump();
  if (fighting) fighting->Attack(true);
}

// Jumps from the ground, off a wall, or once more in the air, with at least 0.2 seconds between
// jumps. Callers may ask on every step, as the conditions here decide whether anything happens.
void AIController::AIJump() {
  if (!info || !movement) return;
  if (info->sinceJumped < 0.2f) return;
  // The ground was touched more recently than the wall, so the stored normal is out of date.
  if (info->sinceWall > info->sinceGrounded) info->wallNormal = Vec3();
  const bool onGround = info->isGrounded || info->sinceGrounded < 0.2f;
  if (onGround) lastWallSide_ = 0;
  // Off the same side twice before landing is no wall jump: pressing on towards a target
  // beyond a wall (or a platform's end) it would climb it, or hover beside it, for ever.
  const float side = info->wallNormal.z > 0 ? 1.0f : (info->wallNormal.z < 0 ? -1.0f : 0.0f);
  // With the normal cleared, a repeated jump off the same side can still use the air jump below. A
  // wall facing the other way has the opposite sign and is allowed.
  if (!onGround && side != 0 && side == lastWallSide_) info->wallNormal = Vec3();
  if (!onGround && !IsZero(info->wallNormal)) lastWallSide_ = side;
  auto jump = [&] {
    // A value of 1 lies beyond the 0.2 and 0.4 second windows, so the contact just used cannot
    // count again until there is a new one.
    info->sinceJumped = 0;
    info->sinceGrounded = 1;
    info->sinceWall = 1;
    info->wallNormal = Vec3();
    movement->Jump(false, false);
  };
  if (onGround || !IsZero(info->wallNormal)) {
    // Leaving the ground or a wall grants a single air jump, which the other branch spends.
    info->jumpTick = 1;
    jump();
  } else if (info->jumpTick >= 1) {
    info->jumpTick -= 1;
    jump();
  }
}

void AIController::OnPhysicsStep() {
  // A frozen stickman does not use up its start delay either.
  if (!info || info->freeze) return;
  if (info->isGrounded) lastWallSide_ = 0;
  float dt = world().time().fixedDeltaTime();
  if (startDelay > 0) {
    startDelay -= dt;
    return;
  }
  if (!info->isAlive) return;
  bool armed = fighting && fighting->hasWeapon();
  if (!armed) {
    _targetWeaponBase = GetTargetWeapon();
    TrackWeaponChase(dt);
  } else {
    // Being armed ends the chase, so losing the weapon later starts again with the full time
    // limit.
    chased_.Reset();
    chaseTime_ = 0;
  }
  // The brain stays with one opponent until that one is dead or gone.
  if (!Alive(targetEnemy.Get())) {
    targetEnemy = GetNearestTargetEnemy();
    InitNewDeltaAim();
  }
  delayCheck -= dt;
  if (delayCheck <= 0) {
    delayCheck = 2;
    if (!info->isDemo) CheckDamage();
  }
  sinceCheckDamage += dt;
  CharacterInformation* target = targetEnemy.Get();
  if (!Alive(target)) {
    if (step) step->StopRunAnimation();
    return;
  }
  Random& r = Random::Global();
  // While a wall normal is set a jump is tried on every step; AIJump's own limits space them out.
  if (r.Range(0, 1000) < 3 || !IsZero(info->wallNormal)) AIJump();
  if (info->isDemo && r.Range(0, 1000) <= 5) AIJump();
  bool moving = false;
  // With a special target set, the stickman does not walk from here, but aiming and attacking go
  // on below.
  if (!specialTarget) {
    WeaponBase* w = _targetWeaponBase.Get();
    if (!armed && w) {
      ToTargetWeapon();
      if (info->mainRig) {
        Vec3 wp = w->transform().position();
        Vec3 me = info->mainRig->position();
        if (wp.y > me.y && std::fabs(wp.x - me.x) < punchRange) AIJump();
      }
    } else {
      KeepRangeWithStickman();
    }
    moving = step && step->running;
  }
  // Running into something it cannot pass (a crate, a step): after a moment it jumps, and
  // jumps again in the air, instead of pushing against it for the rest of the match.
  if (moving && info->mainRig && std::fabs(info->mainRig->velocity().z) < 0.3f) {
    blockedFor_ += dt;
  } else {
    blockedFor_ = 0;
  }
  // Jumping is tried from 0.8 to 1.1 seconds of being stuck. That window is longer than AIJump's
  // 0.2 second pause, which leaves room for a second jump in the air.
  if (blockedFor_ > 0.8f) {
    AIJump();
    if (blockedFor_ > 1.1f) blockedFor_ = 0;
  }
  target = targetEnemy.Get();
  if (!target || !target->mainRig) return;
  if (aimHelper) aimHelper->TargetAim(target->mainRig->position() + difficultDelta);
  bool close = info->mainRig && Vec3::Distance(info->mainRig->position(), target->mainRig->position()) < punchRange;
  // Holding a weapon, it must have settled in its band; within punching distance it attacks
  // regardless.
  if ((armed && canAttack) || close) AttackTargetStickman();
  if (world().time().time() - lastTimeResetDelta > timeBetweenReset) InitNewDeltaAim();
}

}  // namespace rb
