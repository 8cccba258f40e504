#include "stickman/CharacterHealth.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

#include "arena/ArenaUtil.h"
#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "fight/GameReports.h"
#include "fight/GameSettings.h"
#include "fight/MatchContext.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/DamageRules.h"
#include "stickman/ShowDamage.h"

namespace rb {

namespace {
bool IsPlayer(const CharacterInformation* c) { return c && c->IsPlayer(); }

// The attacker's numbers for the hit's arithmetic. Without its parameters it fights with no
// bonuses; without both main bodies there is no distance to reward.
std::optional<HitAttacker> AttackerNumbers(const CharacterInformation* attacker, const CharacterInformation& victim) {
  if (!attacker) return std::nullopt;
  HitAttacker a;
  const CharacterParameter* p = attacker->characterParameter;
  if (!p) return a;
  if (attacker->mainRig && victim.mainRig) {
    a.distanceDamage = p->GetDistanceDamage();
    a.distance = Vec3::Distance(attacker->mainRig->transform().position(), victim.mainRig->transform().position());
  }
  a.headshotDamageIncrease = p->GetHeadshotDamageIncrease();
  a.lifeSteal = p->GetLifeSteal();
  return a;
}
}  // namespace

HitVictim CharacterHealth::VictimNumbers() const {
  HitVictim v;
  if (characterParameter) {
    v.dodgeChance = characterParameter->GetDodgeChance();
    v.damageReduce = characterParameter->GetDamageReduce();
  }
  v.headshotMultiplier = headshotMultiplier;
  return v;
}

void CharacterHealth::OnCreate() {
  characterParameter = GetComponent<CharacterParameter>();
  if (!info) info = GetComponent<CharacterInformation>();
  if (!fighting) fighting = GetComponent<CharacterFighting>();
}

void CharacterHealth::OnFrame() {
  float dt = world().time().deltaTime();
  sinceSpawn += dt;
  sinceDamage += dt;
  sinceLastEnemyAttack += dt;
  // Whatever got a fighter far outside every arena (a hole in the borders, a blast), it has
  // left the fight: it dies as if it had fallen off the screen, never to fall for ever.
  if (info && info->isAlive && !info->freeze && !info->isDemo && info->mainRig) {
    Vec3 p = info->mainRig->position();
    auto far = [](const Vec3& at) {
      return !at.IsFinite() || std::fabs(at.z) > kWorldHalfWidth || at.y < -kWorldDepth || at.y > kWorldHeight;
    };
    const Rigidbody* torn = nullptr;  // a part the physics threw far from the rest
    for (const Rigidbody* rb : info->rigidbodies) {
      if (rb && far(rb->position())) torn = rb;
    }
    if (torn) {
      const Vec3 at = torn->position();
      log::Info("{} left the arena at ({:.1f}, {:.1f})", gameObject().name, at.z, at.y);
      fellOffScreen = true;
      Die(nullptr, DamageSource::Trap, nullptr);
      // Revived in the same moment (the tutorial's player), it stays where its reviver put it.
      if (!info->isAlive) {
        // Whole again, out of sight under its spawn and held there: the next respawn moves
        // a body, not scattered parts.
        info->Reassemble(transform().position() + Vec3(0, -30, 0));
        info->Freeze(false);
      }
    } else {
      const bool outOfView = OutOfView(p, dt) > kOutOfViewSeconds;
      const bool embedded = Embedded(p, dt) > kEmbeddedSeconds;
      if (outOfView || embedded) {
        // As one fallen off the screen: the last attacker of the past seconds has the kill.
        if (outOfView) {
          log::Info("{} stayed out of view for {:.1f} s at ({:.1f}, {:.1f})", gameObject().name, secondsOutOfView, p.z, p.y);
        } else {
          log::Info("{} stayed inside the arena's scenery for {:.1f} s at ({:.1f}, {:.1f})", gameObject().name,
                    secondsEmbedded, p.z, p.y);
        }
        fellOffScreen = true;
        Die(nullptr, DamageSource::Trap, nullptr);
      }
    }
  } else {
    secondsOutOfView = 0;
    secondsEmbedded = sinceEmbeddedCheck = 0;
  }
}

float CharacterHealth::OutOfView(const Vec3& hip, float dt) {
  const MatchContext* match = MatchContext::Current();
  WorldRect view;
  if (match && !match->BetweenWaves() && arena::CameraView(view) && !view.Contains(hip.z, hip.y)) {
    secondsOutOfView += dt;
  } else {
    secondsOutOfView = 0;
  }
  return secondsOutOfView;
}

float CharacterHealth::Embedded(const Vec3& hip, float dt) {
  const MatchContext* match = MatchContext::Current();
  if (!match || match->BetweenWaves()) {
    secondsEmbedded = sinceEmbeddedCheck = 0;
    return 0;
  }
  // The physics query costs about as much as the rest of the fighter's frame: a few looks
  // a second are plenty for a count of seconds.
  sinceEmbeddedCheck += dt;
  if (sinceEmbeddedCheck < kEmbeddedCheckSeconds) return secondsEmbedded;
  if (arena::InsideScenery(world().physics(), hip)) {
    secondsEmbedded += sinceEmbeddedCheck;
  } else {
    secondsEmbedded = 0;
  }
  sinceEmbeddedCheck = 0;
  return secondsEmbedded;
}

void CharacterHealth::OnAfterFrame() { damageThisFrame = false; }

bool CharacterHealth::TakeDamage(DamageInformation& d, CharacterInformation* attacker, WeaponBase* owner) {
  if (sinceSpawn < 0.5f) return false;
  if (!(d.damage >= 1)) {  // too small to count, or no number at all
    if (std::isnan(d.damage)) log::Warn("{} ignores a hit whose damage is not a number", gameObject().name);
    return false;
  }
  if (!info || !info->isAlive) return false;
  if (damageThisFrame) return false;
  if (EndingGame) return false;
  info->PlayGetHit();
  if (!CanTakeDamage) return false;
  Vec3 head = info->headTransform ? info->headTransform->position() : transform().position();
  const float dodgeRoll = Random::Global().Value();
  const HitOutcome hit = DamageRules::Resolve(d, AttackerNumbers(attacker, *info), VictimNumbers(), dodgeRoll);
  if (hit.dodged) {
    if (ShowDamage* sd = ShowDamage::gInstance()) sd->OnTakeDamage("Miss", d.isHeadshot, d.isCritical, head);
    return false;
  }
  damageThisFrame = true;
  const float x = hit.damage;
  bool attackerIsPlayer = IsPlayer(attacker);
  if (hit.headshot) {
    attacker->headShots += 1;
    if (attackerIsPlayer) {
      reports::AddIngameStatValue(IngameStatType::Headshot, 1);
      reports::AddAchievementWeaponProgress(AchievementType::Headshot, 1);
    }
  }
  if (d.isCritical && attackerIsPlayer) reports::AddAchievementWeaponProgress(AchievementType::Critical, 1);
  if (attacker) {
    attacker->damage += x;
    attacker->Heal(hit.lifeStolen);
    if (attackerIsPlayer) {
      reports::AddIngameStatValue(IngameStatType::Damage, FloatToInt(x));
      reports::AddAchievementWeaponProgress(AchievementType::Damage, FloatToInt(x));
      if (owner) reports::WeaponDealtDamage(owner, x);
    }
  }
  info->ShowHit();
  info->damageTaken += x;
  sinceDamage = 0;
  if (attacker) {
    sinceLastEnemyAttack = 0;
    lastEnemyAttack = attacker;
  }
  if (attackerIsPlayer) {
    try {
      reports::AddMissionProgress(MissionType::DealDamage, static_cast<int64_t>(x));
      if (d.isHeadshot) reports::AddMissionProgress(MissionType::Headshot, 1);
    } catch (const std::exception&) {
      // Mission bookkeeping must never stop a hit.
    }
  }
  if (!info->isDemo) {
    currentHealth -= x;
    ShowDamage* sd = ShowDamage::gInstance();
    if (sd && settings::IsOn("ShowDamage")) sd->OnTakeDamage(FormatNumber(x, "0"), d.isHeadshot, d.isCritical, head);
  }
  if (currentHealth <= 0) Die(attacker, d.damageSource, owner);
  ShowHealthBar();
  OnStickmanTakeDamage.Invoke(attacker, x);
  return true;
}

void CharacterHealth::Die(CharacterInformation* attacker, DamageSource source, WeaponBase* owner) {
  if (!info) return;
  info->PlayDie();
  info->isAlive = false;
  lastDeathSource = source;
  if (fighting) fighting->DropWeapon();
  CharacterInformation* killer = nullptr;
  if (attacker) {
    attacker->kills += 1;
    attacker->HealGetKill();
    if (IsPlayer(attacker)) {
      reports::AddAchievementWeaponProgress(AchievementType::Kill, 1);
      if (source == DamageSource::Punch) reports::AddAchievementWeaponProgress(AchievementType::PunchKill, 1);
      // The kill is the weapon's that the player held: its experience, not the enemy's.
      if (owner) reports::WeaponGotKill(owner);
    }
    killer = attacker;
  } else if (CharacterInformation* last = lastEnemyAttack.Get(); last && sinceLastEnemyAttack < 5.0f) {
    killer = last;
    killer->kills += 1;
  }
  if (IsPlayer(info)) reports::AddAchievementWeaponProgress(AchievementType::Die, 1);
  OnStickmanDie.Invoke(info, killer);
}

void CharacterHealth::Respawn() {
  fellOffScreen = false;
  secondsOutOfView = 0;
  secondsEmbedded = sinceEmbeddedCheck = 0;
  sinceLastEnemyAttack = 0;
  lastEnemyAttack.Reset();
  if (info) info->isAlive = true;
  sinceSpawn = 0;
  sinceDamage = 0;
  currentHealth = maxHealth;
  if (info) info->isFallen = 0;
  ShowHealthBar();
}

void CharacterHealth::HealStickman() {
  currentHealth = maxHealth;
  ShowHealthBar();
}

void CharacterHealth::HealStickman(float value) {
  currentHealth = mathf::Clamp(currentHealth + value, 0.0f, maxHealth);
  ShowHealthBar();
}

void CharacterHealth::SetHealthBar(float scale, const Color& color) {
  if (hpGroup) hpGroup->transform().SetLocalScale({scale, scale, scale});
  if (hpBar) {
    hpBar->color = color;
    hpBar->transform().SetLocalScale({1.9f, 0.3f, 1});
  }
}

void CharacterHealth::ShowHealthBar() {
  if (hpGroup) hpGroup->SetActive(currentHealth > 0);
  if (hpBar) {
    float w = maxHealth > 0 ? std::max(0.0f, currentHealth * 1.9f / maxHealth) : 0.0f;
    hpBar->transform().SetLocalScale({w, 0.3f, 1});
  }
  OnHealthChange.Invoke(currentHealth, maxHealth);
}

}  // namespace rb
