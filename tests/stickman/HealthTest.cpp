// Hits, dodges, immortality, damage reduction, deaths and who gets the kill, on real
// stickmen in a small world; the first one is the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/GameLayers.h"
#include "fight/GameReports.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "progression/WeaponProperty.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterRenderer.h"
#include "stickman/PlayRandomSound.h"
#include "stickman/ShowDamage.h"
#include "stickman/StickmanTemplate.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

using namespace rb;
using Type = CharacterParameter::CharacterParameterType;

namespace {

// Drives CharacterHealth through TakeDamage and Die on two stickmen standing on a floor, then
// checks what follows: health, sounds, labels, events, achievements and weapon experience. The
// fixture zeroes the victim's and attacker's chance and bonus values, so a test turns on just the
// one it studies. Time moves only through Steps, at 60 frames a second, so waits are written as
// frame counts. A stickman takes one hit per frame and none just after a respawn, which is why
// tests step between hits and after reviving someone. Reading the headshot factor from JSON is
// tested without a world.
constexpr float kDt = 1.0f / 60.0f;

// The world owns the stickmen and the damage labels; the raw pointers here are dead once it is
// reset.
struct Health : ::testing::Test {
  std::unique_ptr<World> world;
  CharacterInformation* player = nullptr;
  CharacterInformation* enemy = nullptr;
  ShowDamage* numbers = nullptr;
  std::vector<AchievementType> achievements;
  int listener = 0;

  // The in-memory store comes first, so what is loaded and saved afterwards works on a fresh
  // store. The fixed seed makes random rolls repeat from run to run.
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Random::Global().Seed(11);
    SingletonScriptableObject<GameManager>::LoadFromResources();
    world = std::make_unique<World>();
    gamelayers::Setup();
    GameObject& floor = world->CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {4, 1, 60};
    GameObject& controllers = world->CreateObject("controllers");
    numbers = &controllers.AddComponent<ShowDamage>();
    player = Fighter(0, 0);
    enemy = Fighter(1, -2);
    player->characterParameter->isPlayer = true;
    Steps(1);
    for (CharacterInformation* c : {player, enemy}) {
      c->Unfreeze();
      c->characterHealth->Respawn();
      // With these at zero a plain hit of 10 costs exactly 10. headshotDamageIncrease is not among
      // them, so a headshot test has to zero it itself.
      c->characterParameter->fixedValues[Type::dodgeChance] = 0;
      c->characterParameter->fixedValues[Type::damageReduce] = 0;
      c->characterParameter->fixedValues[Type::lifeSteal] = 0;
      c->characterParameter->fixedValues[Type::distanceDamage] = 0;
    }
    Steps(40);  // past the moment after a respawn when nothing hurts
    reports::Listener l;
    // Added last, so reports made during the setup are not collected. The callback holds a pointer
    // to this fixture and must be removed before the fixture goes.
    l.achievement = [this](AchievementType t, int, bool) { achievements.push_back(t); };
    listener = reports::AddListener(std::move(l));
  }
  void TearDown() override {
    // Removed before the world is torn down, so nothing reported during that can reach the list.
    reports::RemoveListener(listener);
    world.reset();
  }
  // Gives each index its own layer, counted up from kPlayer1. Callers then step once, unfreeze and
  // respawn the fighter before using it.
  CharacterInformation* Fighter(int index, float z) {
    GameObject* s = nullptr;
    {
      BuildScope scope(*world);
      s = &BuildStickman(*world, StickmanDef::Default());
    }
    s->transform().SetPosition({0, 0, z});
    s->SetLayerRecursively(gamelayers::kPlayer1 + index);
    return s->GetComponent<CharacterInformation>();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step(kDt);
      world->RunEndOfFrame();
    }
  }
  // Returns what TakeDamage returns: whether the hit was taken. It is neither critical nor a
  // headshot; tests that need those build their own DamageInformation.
  bool Hit(CharacterInformation* victim, float damage, CharacterInformation* by = nullptr,
           DamageSource source = DamageSource::Punch, WeaponBase* weapon = nullptr) {
    DamageInformation d(damage, false, false, source);
    return victim->characterHealth->TakeDamage(d, by, weapon);
  }
  // Without a sound component this stays at -1, so a test expecting one more sound fails instead
  // of passing unnoticed.
  int HitSounds(CharacterInformation* c) { return c->soundTakeDamage ? c->soundTakeDamage->playCount() : -1; }
  bool Has(AchievementType t) { return std::find(achievements.begin(), achievements.end(), t) != achievements.end(); }
};

TEST_F(Health, TooSmallHitsAndHitsRightAfterARespawnAreIgnoredSilently) {
  int sounds = HitSounds(enemy);
  EXPECT_FALSE(Hit(enemy, 0.9f, player));
  // Comparisons with NaN are false, so a plain "less than the minimum" check would let this hit
  // through.
  EXPECT_FALSE(Hit(enemy, std::nanf(""), player)) << "a hit of no number would leave the health not a number";
  EXPECT_TRUE(std::isfinite(enemy->characterHealth->currentHealth));
  EXPECT_EQ(HitSounds(enemy), sounds);
  // Exactly 1 is enough. It lands in the same frame as the two refused hits, so a refusal does not
  // use up the frame's hit.
  EXPECT_TRUE(Hit(enemy, 1, player));
  EXPECT_EQ(HitSounds(enemy), sounds + 1);
  enemy->characterHealth->Respawn();
  // 10 frames are about 0.17 s, still inside the protected time; the setup's 40 frames, about 0.67
  // s, are past it.
  Steps(10);
  EXPECT_FALSE(Hit(enemy, 9999, nullptr, DamageSource::Trap));
  EXPECT_EQ(HitSounds(enemy), sounds + 1);
  EXPECT_TRUE(enemy->isAlive);
}

TEST_F(Health, AnImmortalStickmanOnlySoundsHurt) {
  int events = 0;
  enemy->characterHealth->OnStickmanTakeDamage.Add([&](CharacterInformation*, float) { ++events; });
  enemy->Immortal(5);
  // The counts are read after this step, so the checks below see only what the hit itself changes.
  Steps(1);
  int sounds = HitSounds(enemy);
  int labels = numbers->activeCount();
  float health = enemy->characterHealth->currentHealth;
  // The hit reports false although it is heard, so the return value alone does not tell whether
  // there was a sound.
  EXPECT_FALSE(Hit(enemy, 50, player));
  EXPECT_EQ(HitSounds(enemy), sounds + 1);
  EXPECT_EQ(numbers->activeCount(), labels);
  EXPECT_EQ(events, 0);
  EXPECT_FLOAT_EQ(enemy->characterHealth->currentHealth, health);
  EXPECT_LE(enemy->characterRenderer->lerping, 0) << "no flash";
}

TEST_F(Health, ADodgeShowsMissAndLeavesTheFramesHitFree) {
  UserData::Set("ShowDamage", 0);
  enemy->characterParameter->fixedValues[Type::dodgeChance] = 0.9f;
  bool dodged = false;
  // A false return could also be another kind of refusal, so the label text decides. The step
  // after each try lets a hit that landed give way to a new one.
  for (int i = 0; i < 20 && !dodged; ++i) {
    if (!Hit(enemy, 10, player)) dodged = numbers->lastText() == "Miss";
    Steps(1);
  }
  ASSERT_TRUE(dodged) << "a 90 % dodge never dodged";
  enemy->characterParameter->fixedValues[Type::dodgeChance] = 0;
  float health = enemy->characterHealth->currentHealth;
  EXPECT_TRUE(Hit(enemy, 10, player)) << "the same frame still takes a hit";
  EXPECT_LT(enemy->characterHealth->currentHealth, health);
  EXPECT_FALSE(Hit(enemy, 10, player)) << "but only one";
}

TEST_F(Health, DamageReductionScalesTheHit) {
  enemy->characterParameter->fixedValues[Type::damageReduce] = 0.9f;
  float health = enemy->characterHealth->currentHealth;
  ASSERT_TRUE(Hit(enemy, 10));
  // 10 x (1 - 0.9) = 1; the tolerance covers float rounding.
  EXPECT_NEAR(enemy->characterHealth->currentHealth, health - 1, 1e-4f);
}

TEST_F(Health, AHazardDeathSoonAfterAShotCreditsTheShooter) {
  struct Case { int framesAfterShot; bool credited; };
  // 180 frames are 3 s and still credit the shooter, 360 are 6 s and do not; the limit lies
  // somewhere between.
  for (Case c : {Case{3 * 60, true}, Case{6 * 60, false}}) {
    enemy->characterHealth->Respawn();
    Steps(40);
    // A marker that is neither the player nor null, so expecting null also proves the event fired.
    // It is only compared, never dereferenced.
    CharacterInformation* killer = reinterpret_cast<CharacterInformation*>(1);
    auto id = enemy->characterHealth->OnStickmanDie.Add([&](CharacterInformation*, CharacterInformation* k) { killer = k; });
    ASSERT_TRUE(Hit(enemy, 5, player, DamageSource::Bullet));
    Steps(c.framesAfterShot);
    enemy->characterHealth->Die(nullptr, DamageSource::None, nullptr);
    EXPECT_EQ(killer, c.credited ? player : nullptr) << c.framesAfterShot << " frames";
    // The handler refers to this round's killer variable, so it must go before the next round
    // begins.
    enemy->characterHealth->OnStickmanDie.Remove(id);
  }
}

TEST_F(Health, PunchKillsByThePlayerCountTwiceAndEnemyKillsNotAtAll) {
  // Calling Die directly skips the checks made on a hit, so only the crediting of the kill is
  // tested.
  enemy->characterHealth->Die(player, DamageSource::Punch, nullptr);
  EXPECT_TRUE(Has(AchievementType::Kill));
  EXPECT_TRUE(Has(AchievementType::PunchKill));
  // Cleared so that the first kill's entries cannot be mistaken for ones from the player's death.
  achievements.clear();
  player->characterHealth->Die(enemy, DamageSource::Punch, nullptr);
  EXPECT_FALSE(Has(AchievementType::Kill));
  EXPECT_FALSE(Has(AchievementType::PunchKill));
  EXPECT_TRUE(Has(AchievementType::Die));
}

TEST_F(Health, AWeaponGainsKillExperienceWhenThePlayerKillsWithIt) {
  WeaponBase* gun = weapons::CreateWeapon(*world, 0, {0, 3, 5}, Quat::Identity(), nullptr);
  ASSERT_NE(gun, nullptr);
  if (!gun->weaponProperty) gun->weaponProperty = &GameManager::gInstance()->weaponPools.at(0).property;
  GameManager::gInstance()->UnlockWeapon(gun->weaponProperty->id);  // only owned weapons gain experience
  int exp = gun->weaponProperty->PrefCurrentExp();
  // Runs before the real kill, so one starting value serves both checks. Gun and damage source are
  // the same in both deaths; only who dies and who kills differ.
  player->characterHealth->Die(enemy, DamageSource::Bullet, gun);  // the enemy's shot
  EXPECT_EQ(gun->weaponProperty->PrefCurrentExp(), exp) << "the player's death is no kill for the weapon";
  enemy->characterHealth->Die(player, DamageSource::Bullet, gun);
  EXPECT_GT(gun->weaponProperty->PrefCurrentExp(), exp);
}

TEST_F(Health, AHeadshotTakesTheStickmansAuthoredFactor) {
  // The increase is added to the victim's factor, so it must be zero for 10 x 1.5 = 15 and 10 x 2
  // = 20 to hold.
  player->characterParameter->fixedValues[Type::headshotDamageIncrease] = 0;
  CharacterHealth& h = *enemy->characterHealth;
  EXPECT_FLOAT_EQ(h.headshotMultiplier, 1.5f) << "the authored factor, as the game has always played";
  struct Case { float factor, loss; };
  for (Case c : {Case{1.5f, 15}, Case{2, 20}}) {
    h.headshotMultiplier = c.factor;
    const float health = h.currentHealth;
    DamageInformation d(10, false, true, DamageSource::Bullet);
    // An attacker is passed because a headshot without one gets no factor.
    ASSERT_TRUE(h.TakeDamage(d, player, nullptr));
    EXPECT_NEAR(health - h.currentHealth, c.loss, 1e-3f) << "factor " << c.factor;
    Steps(1);
  }
}

// The bad values are zero, a negative, a number in quotes, one too large for a float (1e300, where
// the limit is about 3.4e38) and a health entry that is an array instead of an object.
TEST(StickmanHealthNumbers, TheHeadshotFactorIsReadAndABadOneKeepsTheDefault) {
  struct Case { const char* health; float factor; };
  for (Case c : {Case{R"({"headshotMultiplier": 2})", 2}, Case{R"({})", 1.5f},
                 Case{R"({"headshotMultiplier": 0})", 1.5f}, Case{R"({"headshotMultiplier": -1})", 1.5f},
                 Case{R"({"headshotMultiplier": "2"})", 1.5f}, Case{R"({"headshotMultiplier": 1e300})", 1.5f},
                 Case{R"([2])", 1.5f}}) {
    nlohmann::json j = {{"health", nlohmann::json::parse(c.health)}};
    EXPECT_FLOAT_EQ(StickmanDef::FromJson(j).headshotMultiplier, c.factor) << c.health;
  }
}

TEST_F(Health, AStickmanOnShowNeverLosesHealth) {
  enemy->isDemo = true;
  float health = enemy->characterHealth->currentHealth;
  for (int i = 0; i < 5; ++i) {
    Hit(enemy, 9999, player);
    // Without a step, the later hits could be refused merely for sharing a frame with the first.
    Steps(1);
  }
  EXPECT_FLOAT_EQ(enemy->characterHealth->currentHealth, health);
  EXPECT_TRUE(enemy->isAlive);
}

}  // namespace

TEST_F(Health, AFighterThatLandsOnTheBorderAboveTheScreenHasLeftTheArena) {
  // The border over the screen; one fighter thrown over it comes down on its top, another
  // jumps into it from below.
  GameObject& top = world->CreateObject("Top");
  top.SetLayer(gamelayers::kBorder);
  top.transform().SetPosition({0, 12, 0});
  // Centred at 12 and 4 high, the box spans heights 10 to 14: one fighter starts at 14.5, just
  // over its top, the other at 7, below its underside. They are 6 apart in depth, so they stay out
  // of each other's way.
  top.AddComponent<BoxCollider>().size = {100, 4, 30};
  CharacterInformation* over = Fighter(2, 0);
  over->transform().SetPosition({0, 14.5f, 3});
  CharacterInformation* under = Fighter(3, 0);
  under->transform().SetPosition({0, 7, -3});
  Steps(1);
  for (CharacterInformation* c : {over, under}) {
    c->Unfreeze();
    c->characterHealth->Respawn();
  }
  std::vector<Rigidbody*> parts;
  under->GetComponentsInChildren<Rigidbody>(parts);
  // Every body gets the same speed, so the figure rises as a whole instead of being dragged up by
  // one part.
  for (Rigidbody* rb : parts) rb->SetVelocity({0, 25, 0});
  // Waits at most 2 s and stops as soon as the fighter is dead.
  for (int i = 0; i < 120 && over->isAlive; ++i) Steps(1);
  EXPECT_FALSE(over->isAlive);
  EXPECT_TRUE(over->characterHealth->fellOffScreen);
  Steps(60);
  EXPECT_TRUE(under->isAlive) << "from below it is only a ceiling";
}
