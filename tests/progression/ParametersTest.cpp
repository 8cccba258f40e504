// Character parameters (values, prices, texts), the player's parameters from upgrades,
// talents and outfit, the enemy table, and the caps a stickman applies.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "ProgressionTestSupport.h"
#include "core/Random.h"
#include "engine/scene/World.h"
#include "progression/BaseCharacterParameter.h"
#include "progression/CharacterParameterRules.h"
#include "progression/DataLoader.h"
#include "progression/OutfitData.h"
#include "progression/UserData.h"

namespace rb {
namespace {

using K = BaseCharacterParameter::CharacterParameterType;
using T = CharacterParameterType;

// Checks how saved levels, talents and the worn outfit turn into the numbers a fight uses. SetUp
// builds the registry and an empty profile through the base fixture and then loads
// PlayerParameterManager, whose static fields hold the player's values. Some tests change the
// saved state and expect the next query to show it; others assign the static fields directly to
// isolate one rule. Queries go through P, with an optional context for the current moment and an
// optional match result. The static fields are shared by the whole process, so the load in SetUp
// is what gives each test a fresh start.
class ParametersTest : public test::ProgressionTest {
 protected:
  void SetUp() override {
    test::ProgressionTest::SetUp();
    // Comes after the base SetUp, which provides the registry that gm points to.
    PlayerParameterManager::Load(*gm);
  }
  // Leaving out the context asks for the value outside any particular moment, and leaving out the
  // result asks without a finished match.
  static float P(T t, const ParameterContext* c = nullptr, const QuickModeStat* s = nullptr) {
    return PlayerParameterManager::GetPlayerParameter(t, c, s);
  }
  BaseCharacterParameter& Param(K k) { return *gm->GetCharacterParameter(k); }
};

TEST_F(ParametersTest, ValuesAndPricesByLevel) {
  struct Case {
    K type;
    float at0, at1, at10, at20;
  };
  // Most rows are straight lines: damage is 15 plus the level, health 300 plus 80 per level,
  // armour and evasion 8 per level. Critical chance is a curve that closes 3 % of the remaining
  // gap to 1 with each level: 1 - 0.95 x 0.97 is 0.0785 at level 1, so it never reaches 1.
  const Case cases[] = {
      {K::Damage, 15, 16, 25, 35},
      {K::RateOfFire, 1, 1.1f, 2, 3},
      {K::MoveSpeed, 1, 1.1f, 2, 3},
      {K::CriticalChance, 0.05f, 0.0785f, 0.29945f, 0.48339f},
      {K::CriticalDamage, 1.5f, 1.6f, 2.5f, 3.5f},
      {K::Health, 300, 380, 1100, 1900},
      {K::Armor, 0, 8, 80, 160},
      {K::Evade, 0, 8, 80, 160},
  };
  for (const Case& c : cases) {
    const BaseCharacterParameter& p = Param(c.type);
    EXPECT_NEAR(p.GetValue(0), c.at0, 1e-4) << p.GetName();
    EXPECT_NEAR(p.GetValue(1), c.at1, 1e-4) << p.GetName();
    EXPECT_NEAR(p.GetValue(10), c.at10, 1e-4) << p.GetName();
    EXPECT_NEAR(p.GetValue(20), c.at20, 1e-4) << p.GetName();
  }
  // Indexed by the level the player has now, so the first entry is the price of going from level 0
  // to 1.
  const int price[] = {1000, 1829, 2672, 3530, 4405, 5300, 6218, 7163, 8139, 9151, 10205};
  for (int l = 0; l <= 10; ++l) EXPECT_EQ(BaseCharacterParameter::GetUpgradeRequire(l), price[l]) << "level " << l;
  EXPECT_EQ(BaseCharacterParameter::GetUpgradeRequire(20), 25230);
  BaseCharacterParameter bad;
  // A value outside the eight types in the table above has to throw instead of reading past the
  // end of something.
  bad.parameterType = static_cast<K>(8);
  EXPECT_THROW(bad.GetValue(0), std::out_of_range);
}

TEST_F(ParametersTest, DisplayTexts) {
  EXPECT_EQ(Param(K::RateOfFire).PrefKey(), "CharacterParameter_RateOfFire");
  // The text shows the value at the given level, then the value one level up behind a colour tag.
  EXPECT_EQ(Param(K::Damage).GetDescription(0), "Base damage: 15→[00FF00]16");
  EXPECT_EQ(Param(K::Armor).GetDescription(0), "Reduce damage: 0.0%→[00FF00]5.1%");  // 8 armour: 1 - 150/158
  // The base text gives the raw points, 10 x 8, while the converted text on the next line gives
  // the chance those points are worth.
  EXPECT_EQ(Param(K::Evade).GetStringBaseValue(10), "80");
  EXPECT_EQ(Param(K::Evade).GetStringConvertedValue(25), "50.0%");  // 200 evasion
  EXPECT_EQ(Param(K::CriticalChance).GetStringBaseValue(0), "5.0%");
  // The multiplier 1.6 is written as a percentage of normal damage.
  EXPECT_EQ(Param(K::CriticalDamage).GetStringConvertedValue(1), "160%");
  // The shown name can differ from the type's name, so the two cannot stand in for each other.
  EXPECT_EQ(Param(K::MoveSpeed).GetName(), "Speed");
}

TEST_F(ParametersTest, FreshPlayerNumbers) {
  // A weapon with a full magazine, so that no bonus for low ammunition can come into the armed
  // answers.
  ParameterContext armed;
  armed.hasWeapon = true;
  armed.weaponAmmo = armed.weaponMaxAmmo = 10;
  EXPECT_FLOAT_EQ(P(T::maxHealth), 300);
  EXPECT_FLOAT_EQ(P(T::damage), 15);
  EXPECT_FLOAT_EQ(P(T::damage, &armed), 15);
  // The parameter is a share, not an amount: the rule turns a share of 0 into 20 damage, and the
  // 0.1 in the next test into 22.
  EXPECT_EQ(CharacterParameterRules::PunchDamage(P(T::punchDamage)), 20);
  EXPECT_FLOAT_EQ(P(T::attackSpeed), 1);
  EXPECT_FLOAT_EQ(P(T::criticalChance), 0.05f);
  EXPECT_FLOAT_EQ(P(T::criticalDamage, &armed), 1.5f);
  EXPECT_FLOAT_EQ(P(T::damageReduce, &armed), 0);
  EXPECT_FLOAT_EQ(P(T::dodgeChance, &armed), 0);
  EXPECT_FLOAT_EQ(P(T::moveSpeed), 1);
  EXPECT_FALSE(CharacterParameterRules::CanFreeRevival(P(T::revival)));
}

TEST_F(ParametersTest, UpgradesTalentsAndOutfitReachTheAnswersAtOnce) {
  // No load is called between a change and the query after it, here or below, so each answer shows
  // that the manager follows changes by itself.
  Param(K::Health).Upgrade();
  EXPECT_FLOAT_EQ(P(T::maxHealth), 380);
  // Talent points come from the player level, so the level is raised before a talent is upgraded.
  UserData::SetPlayerLevel(10);
  gm->GetTalent(TalentType::DamagePunchDamage)->UpgradeTalent();
  EXPECT_FLOAT_EQ(P(T::punchDamage), 0.1f);
  EXPECT_FLOAT_EQ(P(T::damage), 15 * 1.1f);  // unarmed: the punch share counts
  EXPECT_EQ(CharacterParameterRules::PunchDamage(P(T::punchDamage)), 22);

  store().SetInt("Outfit1", 1);       // bought
  UserData::SetEquippingOutfitID(1);  // +20 % health, +0.1 speed, 50 evasion, 150 armour
  // The outfit multiplies the upgraded health: 1.2 x 380 is 456.
  EXPECT_FLOAT_EQ(P(T::maxHealth), 1.2f * 380);
  EXPECT_FLOAT_EQ(P(T::moveSpeed), 1.1f);
  EXPECT_FLOAT_EQ(P(T::damageReduce), 0.5f);
  EXPECT_FLOAT_EQ(P(T::dodgeChance), 0.2f);
  UserData::SetEquippingOutfitID(77);  // unknown: the default outfit is worn, with no bonus
  EXPECT_FLOAT_EQ(P(T::moveSpeed), 1.0f);
  UserData::SetEquippingOutfitID(2);  // equipped but never bought (a damaged profile): the same
  EXPECT_FLOAT_EQ(P(T::maxHealth), 380);
}

TEST_F(ParametersTest, EachUpgradeMovesOnlyItsOwnAnswer) {
  // Pairs each upgrade with the one answer it should move. A new upgrade type needs a row here to
  // be covered.
  const std::pair<K, T> links[] = {
      {K::Damage, T::damage},         {K::RateOfFire, T::attackSpeed}, {K::CriticalChance, T::criticalChance},
      {K::CriticalDamage, T::criticalDamage}, {K::Health, T::maxHealth}, {K::Armor, T::damageReduce},
      {K::Evade, T::dodgeChance},     {K::MoveSpeed, T::moveSpeed},
  };
  // All base values are taken before the first level changes, so each upgrade is measured against
  // the same untouched player.
  std::map<T, float> base;
  for (auto [k, t] : links) base[t] = P(t);
  for (auto [k, t] : links) {
    Param(k).SetPrefLevel(3);
    for (auto [k2, t2] : links) {
      if (t2 == t) {
        EXPECT_GT(P(t2), base[t2]) << Param(k).GetName();
      } else {
        EXPECT_FLOAT_EQ(P(t2), base[t2]) << Param(k).GetName() << " moved parameter " << static_cast<int>(t2);
      }
    }
    // Put back to 0, or the next round would see this upgrade as an unwanted change in another
    // answer.
    Param(k).SetPrefLevel(0);
  }
  // The comma expression sets the level first and then queries. Level 25 is 200 armour, hence 150
  // / 350.
  EXPECT_FLOAT_EQ((Param(K::Armor).SetPrefLevel(25), P(T::damageReduce)), 1 - 150.0f / 350);
}

TEST_F(ParametersTest, OutfitBoosterRescalesTheWornOutfitWhenLearned) {
  nlohmann::json j = test::FixtureRegistry();
  j["talents"].push_back({{"talentType", "DefenseIncreaseOutfit"}, {"talentValues", nlohmann::json::array({0.5})}});
  // Installing a registry replaces the one gm pointed to, so the pointer is taken again and the
  // manager is loaded from the new data.
  gm = &test::InstallRegistry(j);
  PlayerParameterManager::Load(*gm);
  store().SetInt("Outfit1", 1);
  UserData::SetEquippingOutfitID(1);
  // The outfit's plain armour. Learning the talent makes it 150 x 1.5 = 225 straight away,
  // although the outfit was put on before, and the reset brings it back to 150.
  EXPECT_FLOAT_EQ(PlayerParameterManager::outfitArmor, 150);
  gm->GetTalent(TalentType::DefenseIncreaseOutfit)->UpgradeTalent();
  EXPECT_FLOAT_EQ(PlayerParameterManager::outfitArmor, 225);
  EXPECT_FLOAT_EQ(P(T::outfitIncrease), 0.5f);
  gm->ResetAllTalent();
  EXPECT_FLOAT_EQ(PlayerParameterManager::outfitArmor, 150);
}

// Each talent, learned alone at value 1.5, shows in the answer it is meant to change.
TEST_F(ParametersTest, EveryTalentReachesItsParameter) {
  nlohmann::json j = test::FixtureRegistry();
  j["talents"] = nlohmann::json::array();
  // Every talent gets a single level worth 1.5. The value is large on purpose, so its effect
  // stands out from the base numbers.
  for (TalentType t : AllTalentTypes()) {
    j["talents"].push_back({{"talentType", TalentTypeName(t)}, {"talentValues", nlohmann::json::array({1.5})}});
  }
  gm = &test::InstallRegistry(j);
  PlayerParameterManager::Load(*gm);
  PlayerParameterManager::armor = 150;    // a base for the armour talent to scale
  PlayerParameterManager::lifeSteal = 0;  // (the life-steal talents set their own below)

  ParameterContext air, hurt, match;
  // One second off the ground, long enough to count as airborne.
  air.sinceGrounded = 1;
  air.hasWeapon = true;
  // 40 % health means 60 % missing, which gives the factor 1 + 60 x 1.5 = 91 used in several rows.
  hurt.healthPercent = 40;
  hurt.hasWeapon = true;
  // Down to the last round, where the ammunition bonus counts in full: 1.5 + 1.5 is 3.0.
  hurt.weaponAmmo = 1;
  hurt.weaponMaxAmmo = 10;
  match.kills = 2;
  // Damage is rewarded per 500 points: 1000 dealt counts twice and gives 3.0, and 500 taken counts
  // once and gives 1.5.
  match.damageDealt = 1000;
  match.damageTaken = 500;
  const QuickModeStat win{QuickModeResult::Win}, lose{QuickModeResult::Lose};
  struct Case {
    TalentType talent;
    T query;
    const ParameterContext* info;
    const QuickModeStat* stat;
    float want;
  };
  // The rows without a context use its neutral state, in which the player is unarmed, so the punch
  // dodge applies. The last gold row expects 150 because the match context leaves health at 100 %,
  // and 100 x 1.5 is 150.
  const Case cases[] = {
      {TalentType::DamagePunchDamage, T::punchDamage, nullptr, nullptr, 1.5f},
      {TalentType::DamageHeadshotDamage, T::headshotDamageIncrease, nullptr, nullptr, 1.5f},
      {TalentType::DamageAirDamage, T::damage, &air, nullptr, 15 * 2.5f},
      {TalentType::DamageMissingHealDamage, T::damage, &hurt, nullptr, 15 * 91.0f},
      {TalentType::DamageDistanceDamage, T::distanceDamage, nullptr, nullptr, 1.5f},
      {TalentType::DamageFireIncreaseCriticalChance, T::criticalChanceIncreaseEachShot, nullptr, nullptr, 1.5f},
      {TalentType::DamageAmmoIncreaseCriticalDamage, T::criticalDamage, &hurt, nullptr, 3.0f},
      {TalentType::DefenseIncreaseOutfit, T::outfitIncrease, nullptr, nullptr, 1.5f},
      {TalentType::DefenseDodgeWhenPunch, T::dodgeChance, nullptr, nullptr, 1.5f},
      {TalentType::DefenseDodgeWhenHpLess50Percent, T::dodgeChance, &hurt, nullptr, 1.5f},
      {TalentType::DefenseDecreaseDamageTakeWhenLossHeal, T::damageReduce, &hurt, nullptr, 0.5f * 91},
      {TalentType::DefenseHealWhenGotKill, T::healGotKill, nullptr, nullptr, 1.5f},
      {TalentType::DefenseLifeSteal, T::lifeSteal, &hurt, nullptr, 1.5f},
      {TalentType::DefenseRevival, T::revival, nullptr, nullptr, 1.0f},  // truncated to a whole revival
      {TalentType::UtilityIncreaseGoldAndExp, T::goldIncrease, nullptr, nullptr, 1.5f},
      {TalentType::UtilityIncreaseExpWhenLose, T::expIncrease, nullptr, &lose, 1.5f},
      {TalentType::UtilityIncreaseExpWhenTakeMuchDamage, T::expIncrease, &match, nullptr, 1.5f},
      {TalentType::UtilityIncreaseExpWhenDealMuchDamage, T::expIncrease, &match, nullptr, 3.0f},
      {TalentType::UtilityIncreaseGoldWhenWin, T::goldIncrease, nullptr, &win, 1.5f},
      {TalentType::UtilityIncreaseGoldEachKillGot, T::goldIncrease, &match, nullptr, 3.0f},
      {TalentType::UtilityIncreaseGoldEachHealWhenEndGame, T::goldIncrease, &match, nullptr, 150.0f},
  };
  for (const Case& c : cases) {
    // Clears the talent of the previous row, so each answer comes from one talent alone.
    gm->ResetAllTalent();
    // Level 0 is the first learned level, since the talent's single value already applies there.
    gm->GetTalent(c.talent)->SetPrefTalentLevel(0);
    EXPECT_FLOAT_EQ(P(c.query, c.info, c.stat), c.want) << TalentTypeName(c.talent);
  }
  // Berserker scales the life-steal share by the health lost.
  gm->ResetAllTalent();
  gm->GetTalent(TalentType::DefenseLifeSteal)->SetPrefTalentLevel(0);
  gm->GetTalent(TalentType::DefenseLifeStealWhenLessHeal)->SetPrefTalentLevel(0);
  EXPECT_FLOAT_EQ(P(T::lifeSteal, &hurt), 1.5f * 91);
  // Sets the level and then queries within one argument. The revival value of 1.5 is cut to 1,
  // which is enough for a free revival.
  EXPECT_TRUE(CharacterParameterRules::CanFreeRevival((gm->GetTalent(TalentType::DefenseRevival)->SetPrefTalentLevel(0),
                                                       P(T::revival))));
}

// Each moment-dependent rule, with the talent field that drives it set directly.
TEST_F(ParametersTest, MomentDependentRules) {
  PlayerParameterManager::airDamage = 0.2f;
  PlayerParameterManager::damageWith1PercentHealthMissing = 0.01f;
  PlayerParameterManager::criticalDamageIncreaseWhen1Ammo = 1.0f;
  PlayerParameterManager::damageTakentEach1PercentHpMiss = 0.01f;
  PlayerParameterManager::dodgeWhenPunch = 0.1f;
  PlayerParameterManager::dodgeInreaseWhenHPLessThan50Percent = 0.3f;
  // The life-steal share is the base, and the next field makes it grow with each missing percent
  // of health.
  PlayerParameterManager::lifeSteal = 0.1f;
  PlayerParameterManager::lifeStealIncreaseEach1PercentHPMiss = 0.02f;
  PlayerParameterManager::armor = 150;

  ParameterContext c;
  c.hasWeapon = true;
  c.healthPercent = 40;
  // 0.2 seconds counts as airborne and the 0.1 tried below does not, so the limit lies between
  // them. A short hop earns no air bonus.
  c.sinceGrounded = 0.2f;
  // 15 x (1 + 0.2 air + 60 x 0.01 missing health)
  EXPECT_FLOAT_EQ(P(T::damage, &c), 15 * 1.8f);
  c.sinceGrounded = 0.1f;  // not yet airborne
  EXPECT_FLOAT_EQ(P(T::damage, &c), 15 * 1.6f);

  c.weaponMaxAmmo = 10;
  c.weaponAmmo = 1;
  // The last round earns the whole bonus of 1.0. A plain share of spent rounds would give 0.9
  // here, so this is a case of its own.
  EXPECT_FLOAT_EQ(P(T::criticalDamage, &c), 2.5f);
  c.weaponAmmo = 4;
  // Above one round the bonus is the share already spent: 6 of 10 rounds.
  EXPECT_FLOAT_EQ(P(T::criticalDamage, &c), 1.5f + 0.6f);
  c.weaponAmmo = c.weaponMaxAmmo = 0;  // no capacity reported: no bonus, no 0/0
  EXPECT_FLOAT_EQ(P(T::criticalDamage, &c), 1.5f);

  // 150 armour gives 0.5, which is then multiplied by 1 + 60 x 0.01.
  EXPECT_FLOAT_EQ(P(T::damageReduce, &c), 0.5f * 1.6f);
  EXPECT_FLOAT_EQ(P(T::dodgeChance, &c), 0.3f);  // armed, below half health
  c.hasWeapon = false;
  // Without a weapon the punch dodge of 0.1 is added to the low-health 0.3.
  EXPECT_FLOAT_EQ(P(T::dodgeChance, &c), 0.4f);
  // Exactly half health does not count as below half, so only the punch dodge is left.
  c.healthPercent = 50;
  EXPECT_FLOAT_EQ(P(T::dodgeChance, &c), 0.1f);
  // 50 missing percent at 0.02 each doubles the share. Without a context, on the next line, the
  // plain share is returned.
  EXPECT_FLOAT_EQ(P(T::lifeSteal, &c), 0.1f * 2.0f);
  EXPECT_FLOAT_EQ(P(T::lifeSteal), 0.1f);
}

TEST_F(ParametersTest, RewardMultipliersFollowTheResultAndTheMatch) {
  PlayerParameterManager::increaseGoldAndExp = 0.1f;
  PlayerParameterManager::increaseGoldWhenWin = 0.2f;
  PlayerParameterManager::increaseExpWhenLose = 0.3f;
  PlayerParameterManager::increaseGoldEach1Kill = 0.01f;
  PlayerParameterManager::increaseGoldEach1PercentHPLeft = 0.001f;
  PlayerParameterManager::increaseExpWhenDealDamage = 0.05f;
  PlayerParameterManager::increaseExpWhenTakeDamage = 0.02f;
  QuickModeStat win{QuickModeResult::Win}, lose{QuickModeResult::Lose};
  ParameterContext c;
  c.kills = 3;
  c.healthPercent = 50;
  c.damageDealt = 1000;
  c.damageTaken = 250;
  // The bonus for any match plus the bonus for a win: 0.1 + 0.2. No context is given, so kills and
  // health add nothing.
  EXPECT_FLOAT_EQ(P(T::goldIncrease, nullptr, &win), 0.3f);
  // The match was lost, so the win bonus stays out; 3 kills at 0.01 and 50 % health at 0.001 are
  // added.
  EXPECT_FLOAT_EQ(P(T::goldIncrease, &c, &lose), 0.1f + 0.03f + 0.05f);
  EXPECT_FLOAT_EQ(P(T::expIncrease, nullptr, &lose), 0.4f);
  // 1000 damage dealt counts twice. The 250 taken counts as a half, so the steps of 500 are not
  // rounded to whole ones.
  EXPECT_FLOAT_EQ(P(T::expIncrease, &c, &win), 0.1f + 2 * 0.05f + 0.5f * 0.02f);
}

TEST_F(ParametersTest, DodgeAndReductionNeverPassNinetyPercent) {
  PlayerParameterManager::armor = 1e6f;
  PlayerParameterManager::evade = 1e6f;
  PlayerParameterManager::dodgeWhenPunch = 0.5f;
  PlayerParameterManager::damageTakentEach1PercentHpMiss = 0.05f;
  ParameterContext hurt;
  hurt.healthPercent = 10;
  // The raw answer may pass 1, since the factor for missing health is applied after the armour
  // curve. A caller has to send it through CharacterParameterRules, which holds it at 0.9, before
  // using it as a share.
  EXPECT_GT(P(T::damageReduce, &hurt), 1.0f);
  EXPECT_FLOAT_EQ(CharacterParameterRules::DamageReduce(P(T::damageReduce, &hurt)), 0.9f);
  EXPECT_FLOAT_EQ(CharacterParameterRules::DodgeChance(P(T::dodgeChance, &hurt)), 0.9f);
  // The lower end is limited as well: a negative chance becomes 0.
  EXPECT_FLOAT_EQ(CharacterParameterRules::DodgeChance(-0.2f), 0);
}

TEST_F(ParametersTest, CriticalChanceGrowsPerMissAndResets) {
  using CharacterParameterRules::CriticalChance;
  EXPECT_FLOAT_EQ(CriticalChance(0.05f, 0.02f, 0), 0.05f);
  // Each miss adds the step to the base: 0.05 + 5 x 0.02. With 100 misses the sum would be 2.05,
  // so it is held at 1.
  EXPECT_FLOAT_EQ(CriticalChance(0.05f, 0.02f, 5), 0.15f);
  EXPECT_FLOAT_EQ(CriticalChance(0.05f, 0.02f, 100), 1.0f);
  // A fixed seed makes the count the same on every run.
  Random r(3);
  int crits = 0;
  for (int i = 0; i < 1000; ++i) crits += CharacterParameterRules::CanCrit(0.25f, r);
  // 1000 throws at 0.25 should give about 250 hits, and 50 either way is more than three standard
  // deviations.
  EXPECT_NEAR(crits, 250, 50);
  EXPECT_FALSE(CharacterParameterRules::CanCrit(0, r));
}

TEST_F(ParametersTest, EnemyTableByLevel) {
  struct Case {
    T type;
    float at1, at10, at50;
  };
  // Each value is a base plus a fixed step per level. Health is 50 + 15 x level, which gives 65,
  // 200 and 800; damage is 5 + 0.3 x level. Movement speed stays at 1, and the outfit, revival and
  // reward types stay at 0.
  const Case cases[] = {
      {T::maxHealth, 65, 200, 800},          {T::damage, 5.3f, 8, 20},
      {T::punchDamage, 0.03f, 0.3f, 1.5f},   {T::headshotDamageIncrease, 0.01f, 0.1f, 0.5f},
      {T::distanceDamage, 0.00016f, 0.0016f, 0.008f}, {T::attackSpeed, 1.015f, 1.15f, 1.75f},
      {T::criticalChance, 0.004f, 0.04f, 0.2f}, {T::criticalChanceIncreaseEachShot, 0.0015f, 0.015f, 0.075f},
      {T::criticalDamage, 1.52f, 1.7f, 2.5f}, {T::damageReduce, 0.005f, 0.05f, 0.25f},
      {T::dodgeChance, 0.005f, 0.05f, 0.25f}, {T::moveSpeed, 1, 1, 1},
      {T::lifeSteal, 0.0025f, 0.025f, 0.125f}, {T::healGotKill, 0.0025f, 0.025f, 0.125f},
      {T::outfitIncrease, 0, 0, 0},          {T::revival, 0, 0, 0},
      {T::goldIncrease, 0, 0, 0},            {T::expIncrease, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const int t = static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(c.type, 1), c.at1) << "type " << t;
    EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(c.type, 10), c.at10) << "type " << t;
    EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(c.type, 50), c.at50) << "type " << t;
  }
  // Level 0 leaves just the base of the line.
  EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(T::maxHealth, 0), 50);
  EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(T::damage, 0), 5);
  // At level 500 the line would give 500 x 0.004 = 2, so the limit of 0.8 applies. The heal share
  // on the next line would be 1.25 and stops at 0.5.
  EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(T::criticalChance, 500), 0.8f);
  EXPECT_FLOAT_EQ(PlayerParameterManager::GetEnemyParameter(T::healGotKill, 500), 0.5f);
  EXPECT_FLOAT_EQ(CharacterParameterRules::Query(false, T::maxHealth, nullptr), 65);  // the profile's playing level 1
}

TEST_F(ParametersTest, TypesOutsideTheListFailNamingTheArgument) {
  // One value below the range, the first one above the eighteen types in the enemy table, and one
  // far outside.
  for (int bad : {-1, 18, 1000}) {
    try {
      P(static_cast<T>(bad));
      // Reached only when the call did not throw.
      ADD_FAILURE() << bad;
    } catch (const std::out_of_range& e) {
      // rfind with position 0 looks only at the start of the text, so this checks that the message
      // begins with the argument's name.
      EXPECT_EQ(std::string(e.what()).rfind("type", 0), 0u) << e.what();
    }
    EXPECT_THROW(PlayerParameterManager::GetEnemyParameter(static_cast<T>(bad), 1), std::out_of_range);
  }
}

TEST_F(ParametersTest, DataLoaderFillsTheStoreOncePerProcess) {
  // Undoes the load from SetUp, so that what is seen below comes from the component.
  PlayerParameterManager::Reset();
  Param(K::Damage).SetPrefLevel(5);
  World world;
  // Adding the component is enough to load the values; the world is never stepped.
  world.CreateObject("loader").AddComponent<DataLoader>();
  EXPECT_TRUE(PlayerParameterManager::IsLoaded());
  // 15 + 5: the loader has picked up the level saved just before.
  EXPECT_FLOAT_EQ(P(T::damage), 20);
  Param(K::Damage).SetPrefLevel(0);  // the subscription keeps it current
  EXPECT_FLOAT_EQ(P(T::damage), 15);
}

}  // namespace
}  // namespace rb
