// Every fighting number of a stickman is asked here. For the player's stickman the answer
// comes from the upgraded character parameters, the learned talents and the equipped
// outfit (kept current by subscriptions, also during a match), and for some numbers from
// the moment (health left, weapon held, ammunition, time in the air, kills). For an enemy
// it is a fixed function of the quick-mode level being played.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"

namespace rb {

class BaseCharacterParameter;
class BaseTalent;
class GameManager;
struct OutfitData;
struct QuickModeStat;

// What the player-parameter formulas need to know of one stickman at this moment.
struct ParameterContext {
  int healthPercent = 100;  // 0..100
  float sinceGrounded = 0;  // seconds since the stickman last touched the ground
  int kills = 0;
  float damageDealt = 0, damageTaken = 0;
  bool hasWeapon = false;
  int weaponAmmo = 0, weaponMaxAmmo = 0;
};

class PlayerParameterManager {
 public:
  enum class CharacterParameterType : int32_t {
    maxHealth = 0,
    damage,
    punchDamage,
    headshotDamageIncrease,
    distanceDamage,
    attackSpeed,
    criticalChance,
    criticalChanceIncreaseEachShot,
    criticalDamage,
    damageReduce,
    dodgeChance,
    moveSpeed,
    lifeSteal,
    healGotKill,
    outfitIncrease,
    revival,
    goldIncrease,
    expIncrease,
  };
  static constexpr int kTypeCount = 18;

  static inline std::vector<BaseTalent*> talents;
  static inline std::vector<BaseCharacterParameter*> parameters;
  static inline float baseHealth = 0;
  static inline float baseDamage = 0;
  static inline float attackSpeed = 1;
  static inline float criticalChance = 0;
  static inline float criticalDamage = 0;
  static inline float armor = 1;
  static inline float evade = 0;
  static inline float moveSpeed = 0;
  static inline float punchDamage = 0;
  static inline float headshotDamageIncrease = 0;
  static inline float airDamage = 0;
  static inline float damageWith1PercentHealthMissing = 0;
  static inline float damageIncreaseFrom1Meter = 0;
  static inline float criticalChanceEachOneBulletShoot = 0;
  static inline float criticalDamageIncreaseWhen1Ammo = 0;
  static inline float dodgeWhenPunch = 0;
  static inline float dodgeInreaseWhenHPLessThan50Percent = 0;
  static inline float lifeSteal = 0;
  static inline float lifeStealIncreaseEach1PercentHPMiss = 0;
  static inline float healWhenGotKill = 0;
  static inline float outfitPropertyIncrease = 0;
  static inline float damageTakentEach1PercentHpMiss = 0;
  static inline int revival = 0;
  static inline float increaseGoldAndExp = 0;
  static inline float increaseExpWhenLose = 0;
  static inline float increaseExpWhenTakeDamage = 0;
  static inline float increaseExpWhenDealDamage = 0;
  static inline float increaseGoldWhenWin = 0;
  static inline float increaseGoldEach1Kill = 0;
  static inline float increaseGoldEach1PercentHPLeft = 0;
  static inline float outfitHealthMultiply = 0;
  static inline float outfitMoveSpeed = 0;
  static inline float outfitEvade = 0;
  static inline float outfitArmor = 0;

  // Takes the talents and parameters of the registry (the same objects the screens upgrade,
  // so their notifications reach here), subscribes to them and to the equipped outfit, and
  // applies everything now. Loading again replaces the earlier subscriptions. Outfits are
  // always looked up in the loaded registry (GameManager::gInstance()).
  static void Load();
  static void Load(GameManager& registry);
  // Load, unless already done in this process (what DataLoader calls).
  static void LoadOnce();
  static bool IsLoaded() { return loaded_; }
  // Forgets the lists and subscriptions and puts every field back to its initial value.
  static void Reset();

  static void InitTalents();
  static void InitPlayerParameter();
  static void InitOutfit();
  static void ApplyParameter(const BaseCharacterParameter& parameter);
  static void ApplyTalent(const BaseTalent& talent);
  static void ApplyEquippingOutfit();
  static void ApplyOutfit(const OutfitData& outfit);

  // `info` may be null (no stickman: unarmed, no moment-dependent bonus); `stat` may be null.
  // Throws std::out_of_range naming "type" for a type outside the 18.
  static float GetPlayerParameter(CharacterParameterType type, const ParameterContext* info, const QuickModeStat* stat);
  static float GetEnemyParameter(CharacterParameterType type, int level);

 private:
  static inline bool loaded_ = false;
  // Shared with every talent and parameter subscription; cleared when the lists are
  // replaced, so a listener left on an old asset does nothing.
  static inline std::shared_ptr<bool> live_;
  static inline Event<>::Id outfitSubscription_ = 0;
};

using CharacterParameterType = PlayerParameterManager::CharacterParameterType;

}  // namespace rb
