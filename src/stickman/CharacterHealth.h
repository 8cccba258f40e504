// Health, hits and death of one stickman, and the small health bar above it.
#pragma once

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Component.h"
#include "fight/DamageTypes.h"

namespace rb {

class CharacterInformation;
class CharacterFighting;
class CharacterParameter;
class SpriteRenderer;
struct HitVictim;

class CharacterHealth : public Component {
 public:
  // Far outside any arena (units from the centre): a fighter out there has left the fight.
  static constexpr float kWorldHalfWidth = 60, kWorldDepth = 40, kWorldHeight = 80;
  // A fighter of a match whose hip has been outside the camera's view this long has left
  // it too (nobody could see it to fight it).
  static constexpr float kOutOfViewSeconds = 3;
  float secondsOutOfView = 0;  // how long the hip has been out of view without a break
  // A fighter of a match whose hip has been inside the arena's solid scenery this long
  // (driven into a wall, a border or a platform) has left it as well: nobody can reach it
  // there, and a wave would wait for it for ever.
  static constexpr float kEmbeddedSeconds = 3;
  static constexpr float kEmbeddedCheckSeconds = 0.25f;  // how often it is looked at
  float secondsEmbedded = 0;  // how long the hip has been inside scenery without a break
  float currentHealth = 0;
  float maxHealth = 100;
  float sinceSpawn = 0;
  float sinceDamage = 0;
  CharacterInformation* info = nullptr;
  CharacterFighting* fighting = nullptr;
  CharacterParameter* characterParameter = nullptr;
  bool CanTakeDamage = true;
  bool EndingGame = false;
  // A headshot's factor before the attacker's own increase (authored with the stickman).
  float headshotMultiplier = 1.5f;
  float damageReduceMultiplier = 1;
  float sinceLastEnemyAttack = 0;
  Ref<CharacterInformation> lastEnemyAttack;
  GameObject* hpGroup = nullptr;
  SpriteRenderer* hpBar = nullptr;
  bool damageThisFrame = false;
  // The last deadly touch was the border under the screen (cleared on respawn).
  bool fellOffScreen = false;
  // What the last death came from (for the match report).
  DamageSource lastDeathSource = DamageSource::None;

  Event<float, float> OnHealthChange;
  Event<CharacterInformation*, float> OnStickmanTakeDamage;
  Event<CharacterInformation*, CharacterInformation*> OnStickmanDie;

  bool TakeDamage(DamageInformation& damageInformation, CharacterInformation* attacker, WeaponBase* owner);
  void Die(CharacterInformation* attacker, DamageSource damageSource, WeaponBase* owner);
  void Respawn();
  void HealStickman();
  void HealStickman(float value);
  void SetMaxHealth(float value) { maxHealth = value; }
  void SetHealthBar(float scale, const Color& color);
  void ShowHealthBar();

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnAfterFrame() override;

 private:
  // This stickman's numbers for the arithmetic of a hit on it.
  HitVictim VictimNumbers() const;
  // Adds the frame to secondsOutOfView while a match is fought and the hip is out of the
  // camera's view, else starts it again; returns it.
  float OutOfView(const Vec3& hip, float dt);
  // The same for secondsEmbedded while the hip is inside the arena's scenery (looked at
  // every kEmbeddedCheckSeconds).
  float Embedded(const Vec3& hip, float dt);
  float sinceEmbeddedCheck = 0;
};

}  // namespace rb
