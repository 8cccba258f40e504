#include "diagnostics/Autopilot.h"

#include <cmath>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/MatchContext.h"
#include "progression/GameManager.h"
#include "progression/PowerUpData.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/PauseUI.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponSpawnController.h"

namespace rb {

namespace {

// The fighters of the match other than `me` that are alive and in the arena.
template <typename F>
void ForEachEnemy(const MatchContext& match, const CharacterInformation* me, F f) {
  for (const Ref<CharacterInformation>& r : match.Fighters()) {
    CharacterInformation* e = r.Get();
    if (e && e != me && e->isAlive && e->gameObject().activeInHierarchy()) f(*e);
  }
}

}  // namespace

Autopilot::Autopilot(Input& in, uint64_t seed) : in_(in), rnd_(seed ^ 0xA5A5F00Dull) {
  left_ = in.Find(controls::kLeft);
  right_ = in.Find(controls::kRight);
  jump_ = in.Find(controls::kJump);
  attack_ = in.Find(controls::kAttack);
  throw_ = in.Find(controls::kThrow);
  for (int i = 0; i < 3; ++i) powerUp_[i] = in.Find(controls::kPowerUp[i]);
}

void Autopilot::Release() {
  for (ControlId c : {left_, right_, jump_, attack_, throw_, powerUp_[0], powerUp_[1], powerUp_[2]}) {
    in_.Release(c, kSource);
  }
  holdAttack_ = false;
}

void Autopilot::EndTaps() {
  in_.Release(jump_, kSource);
  in_.Release(throw_, kSource);
  for (ControlId c : powerUp_) in_.Release(c, kSource);
}

void Autopilot::Tap(ControlId control) { in_.Press(control, kSource); }

void Autopilot::Hold(ControlId c, bool down) {
  if (down) in_.Press(c, kSource);
  else in_.Release(c, kSource);
}

void Autopilot::Think(const MatchContext& match, float dt) {
  CharacterInformation* me = match.Player();
  InputController* ic = InputController::gInstance();
  // Taps from the last frame end now.
  EndTaps();
  // Paused, the autopilot takes its fingers off the controls, like a player.
  if (!me || !me->isAlive || !ic || !ic->canControl || PauseUI::GamePaused()) {
    Release();
    return;
  }
  CharacterInformation* target = nullptr;
  float best = 1e9f;
  Vec3 mine = me->GetPlayerPosition();
  ForEachEnemy(match, me, [&](CharacterInformation& e) {
    float d = Vec3::Distance(mine, e.GetPlayerPosition());
    if (d < best) {
      best = d;
      target = &e;
    }
  });
  think_ -= dt;
  if (!target) {
    Release();
    return;
  }
  Vec3 to = target->GetPlayerPosition() - mine;
  bool armed = me->characterFighting && me->characterFighting->hasWeapon();
  // Unarmed, a free weapon not far off is worth the detour, as a player would see it.
  Vec3 goal = to;
  float keep = armed ? 3.5f : 0.5f;
  if (!armed) {
    if (WeaponBase* w = NearestFreeWeapon(mine)) {
      Vec3 tw = w->transform().position() - mine;
      if (std::fabs(tw.z) < 10 && tw.y < 1.2f && std::fabs(tw.z) < std::fabs(to.z) + 4) {
        goal = tw;
        keep = 0.2f;
      }
    }
  }
  const float away = armed && std::fabs(to.z) < 1.5f ? (to.z > 0 ? -1.0f : 1.0f) : 0.0f;
  Steer(*me, goal, keep, away, dt);
  // Attack: hold for a while with a weapon, tap when close unarmed.
  bool close = std::fabs(to.z) < 0.8f && std::fabs(to.y) < 1.0f;
  bool wantAttack = armed ? best < 9 : close;
  attackClock_ -= dt;
  if (wantAttack && attackClock_ <= 0) {
    if (holdAttack_) {
      in_.Release(attack_, kSource);
      holdAttack_ = false;
      attackClock_ = armed ? 0.05f : rnd_.Range(0.12f, 0.25f);
    } else {
      in_.Press(attack_, kSource);
      holdAttack_ = true;
      attackClock_ = armed ? rnd_.Range(0.3f, 0.8f) : 0.05f;
    }
  } else if (!wantAttack && holdAttack_) {
    in_.Release(attack_, kSource);
    holdAttack_ = false;
  }
  // An empty weapon is thrown at the target.
  if (armed && me->characterFighting->GetWeaponCurrentAmmo() <= 0) in_.Press(throw_, kSource);
  UsePowerUps(match, *me, mine, dt);
}

void Autopilot::RunTowards(CharacterInformation& me, const Vec3& goal, float keep, float dt) {
  think_ -= dt;
  Steer(me, goal, keep, 0, dt);
}

void Autopilot::Steer(CharacterInformation& me, const Vec3& goal, float keep, float away, float dt) {
  // Run towards the goal until close enough.
  float want = 0;
  if (std::fabs(goal.z) > keep) want = goal.z > 0 ? 1.0f : -1.0f;
  else want = away;
  // Under a ledge with the goal up on it: out from under it first, as a player would,
  // rather than jumping into its underside (which flips a stickman over).
  const bool goalAbove = goal.y > 1.2f;
  if (goalAbove && me.isGrounded && dodge_ == 0 && Roofed(me, 0)) {
    for (float off : {1.2f, 2.4f, 3.6f}) {
      const float toward = goal.z >= 0 ? 1.0f : -1.0f;
      if (!Roofed(me, toward * off)) { dodge_ = toward; break; }
      if (!Roofed(me, -toward * off)) { dodge_ = -toward; break; }
    }
    dodgeClock_ = 1.2f;
  }
  if (dodge_ != 0) {
    dodgeClock_ -= dt;
    if (dodgeClock_ <= 0 || !goalAbove || !Roofed(me, 0)) dodge_ = 0;
    else want = dodge_;
  }
  Hold(left_, want > 0);
  Hold(right_, want < 0);
  // Stuck against something while running: jump over it.
  if (want != 0 && me.mainRig && std::fabs(me.mainRig->velocity().z) < 0.4f) stuck_ += dt;
  else stuck_ = 0;
  if (think_ <= 0) {
    think_ = rnd_.Range(0.25f, 0.6f);
    bool walled = me.sinceWall < 0.2f || stuck_ > 0.3f;
    bool roofed = Roofed(me, 0);
    if (((goalAbove && !roofed) || walled || rnd_.Chance(0.12f)) && me.isGrounded) in_.Press(jump_, kSource);
    if (stuck_ > 0.3f) stuck_ = 0;
  }
}

WeaponBase* Autopilot::NearestFreeWeapon(const Vec3& from) {
  WeaponSpawnController* ws = WeaponSpawnController::gInstance();
  if (!ws) return nullptr;
  std::vector<WeaponBase*> list;
  ws->GetCanPickupWeaponList(list);
  WeaponBase* best = nullptr;
  float bestD = 1e9f;
  for (WeaponBase* w : list) {
    if (!w || w->shooter || !w->gameObject().activeInHierarchy()) continue;
    float d = Vec3::Distance(w->transform().position(), from);
    if (d < bestD) {
      bestD = d;
      best = w;
    }
  }
  return best;
}

// The power-ups as a player would spend them, each at most every eight seconds while it
// has charges: heal when badly hurt, the shield when hurt with an enemy close, the freeze
// when two enemies are close at once.
void Autopilot::UsePowerUps(const MatchContext& match, CharacterInformation& me, const Vec3& mine, float dt) {
  powerUpClock_ -= dt;
  if (powerUpClock_ > 0 || !me.characterHealth) return;
  GameManager* gm = GameManager::gInstance();
  if (!gm) return;
  const float health = me.characterHealth->maxHealth > 0 ? me.characterHealth->currentHealth / me.characterHealth->maxHealth
                                                         : 1.0f;
  int close = 0;
  ForEachEnemy(match, &me, [&](CharacterInformation& e) {
    if (Vec3::Distance(mine, e.GetPlayerPosition()) < 4.0f) ++close;
  });
  for (int i = 0; i < 3; ++i) {
    PowerUpData* p = gm->GetPowerUpData(i);
    if (!p || p->Amount() <= 0) continue;
    const bool want = (p->type == PowerUpType::Heal && health < 0.35f) ||
                      (p->type == PowerUpType::Immortal && health < 0.6f && close > 0) ||
                      (p->type == PowerUpType::Freeze && close >= 2);
    if (!want) continue;
    in_.Press(powerUp_[i], kSource);
    powerUpClock_ = 8.0f;
    return;
  }
}

bool Autopilot::Roofed(CharacterInformation& me, float dz) {
  if (!me.headTransform) return false;
  Vec3 from = me.headTransform->position() + Vec3(0, 0.35f, dz);
  RaycastHit hit;
  return me.world().physics().Raycast(from, Vec3::Up(), hit, 2.2f, LayerMask::Everything(), TriggerQuery::Ignore) &&
         hit.collider && hit.collider->gameObject().CompareTag("Ground");
}

}  // namespace rb
