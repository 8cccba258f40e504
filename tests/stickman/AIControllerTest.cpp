// The computer's brain, through the real stickman: whom it fights, which weapons it fetches,
// the distance it keeps, how it aims and jumps, and when it waits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/GameLayers.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "stickman/AIController.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/Locomotion.h"
#include "stickman/StickmanTemplate.h"
#include "weapons/Spawners.h"
#include "weapons/WeaponBase.h"
#include "weapons/WeaponFactory.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Brain : ::testing::Test {
  std::unique_ptr<World> world;
  CharacterInformation* me = nullptr;
  CharacterInformation* foe = nullptr;
  AIController* ai = nullptr;
  WeaponSpawnController* spawner = nullptr;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Random::Global().Seed(3);
    SingletonScriptableObject<GameManager>::LoadFromResources();
    world = std::make_unique<World>();
    gamelayers::Setup();
    GameObject& floor = world->CreateObject("floor");
    floor.tag = "Ground";
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {4, 1, 60};
    spawner = &world->CreateObject("spawner").AddComponent<WeaponSpawnController>();
    me = Fighter(0, 0);
    foe = Fighter(1, -3);
    ai = me->GetComponent<AIController>();
    foe->GetComponent<AIController>()->SetEnabled(false);
    Steps(1);
    for (CharacterInformation* c : {me, foe}) {
      c->Unfreeze();
      c->characterHealth->Respawn();
    }
    ai->_weaponSpawnController = spawner;
  }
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
    for (int i = 0; i < n; ++i) world->Step(kDt);
  }
  WeaponBase* LooseWeapon(Vec3 at) {
    WeaponBase* w = weapons::CreateWeapon(*world, 0, at, Quat::Euler(0, 90, 0), nullptr);
    EXPECT_NE(w, nullptr);
    if (w) spawner->AddToList(w);
    return w;
  }
  bool Running() { return me->GetComponent<CharacterStep>()->running; }
};

TEST_F(Brain, WithNoLiveEnemyItStandsStill) {
  ai->RegisterEnemies({me, foe});
  ai->startDelay = 0;
  foe->characterHealth->Die(nullptr, DamageSource::None, nullptr);
  me->GetComponent<CharacterStep>()->PlayRunAnimation();
  Steps(30);
  EXPECT_FALSE(Running());
  EXPECT_EQ(ai->targetEnemy.Get(), nullptr);
  EXPECT_NEAR(me->GetPlayerPosition().z, 0, 0.2f);
}

TEST_F(Brain, ItFetchesOnlyFreeWeaponsWithinReach) {
  WeaponBase* deep = LooseWeapon({0, -7, 1});     // fell below the arena
  WeaponBase* far = LooseWeapon({0, 1, 1500});    // 1000 or more away
  WeaponBase* held = LooseWeapon({0, 1, 0.5f});
  foe->characterFighting->PickupWeapon(held, true);
  EXPECT_EQ(ai->GetTargetWeapon(), nullptr);
  (void)deep;
  (void)far;
  WeaponBase* near = LooseWeapon({0, 1, 4});
  WeaponBase* nearer = LooseWeapon({0, 1, 2});
  EXPECT_EQ(ai->GetTargetWeapon(), nearer);
  (void)near;
}

TEST_F(Brain, UnarmedItClosesInButBacksOffRightAfterAPunch) {
  ai->RegisterEnemies({foe});
  ai->rangeDelta = 0.3f;
  ai->targetEnemy = foe;
  ASSERT_FALSE(me->characterFighting->hasWeapon());
  foe->mainRig->transform().SetPosition(me->mainRig->position() + Vec3(0, 0, -1.0f));
  Steps(1);
  // 1.0 apart with a punch band of 0.65 x (1 +- 0.3): too far, it runs in.
  me->characterFighting->sincePunch = 5;
  ai->KeepRangeWithStickman();
  EXPECT_FALSE(ai->canAttack);
  EXPECT_TRUE(Running());
  // Just punched: the band doubles (0.91 to 1.69) and 1.0 is inside it.
  me->characterFighting->sincePunch = 0.1f;
  ai->KeepRangeWithStickman();
  EXPECT_TRUE(ai->canAttack);
  EXPECT_FALSE(Running());
}

TEST_F(Brain, AimErrorShrinksWithTheLevel) {
  struct Case { int level; float limit; };
  for (Case c : {Case{1, 4.225f}, Case{100, 1.75f}, Case{101, 0.5f}, Case{400, 0.5f}}) {
    UserData::SetCurrentPlayingLevel(c.level);
    float widest = 0;
    for (int i = 0; i < 400; ++i) {
      ai->InitNewDeltaAim();
      EXPECT_EQ(ai->difficultDelta.x, 0);
      EXPECT_EQ(ai->difficultDelta.z, 0);
      widest = std::max(widest, std::fabs(ai->difficultDelta.y));
    }
    EXPECT_LE(widest, c.limit + 1e-4f) << "level " << c.level;
    EXPECT_GT(widest, c.limit * 0.9f) << "level " << c.level;
  }
}

TEST_F(Brain, OneAirJumpAfterAGroundJumpAndNoneAfterThat) {
  Steps(30);
  ASSERT_TRUE(me->isGrounded);
  me->sinceJumped = 1;
  ai->AIJump();
  EXPECT_EQ(me->jumpTick, 1);
  EXPECT_FLOAT_EQ(me->sinceJumped, 0);
  Steps(15);  // in the air now
  ASSERT_FALSE(me->isGrounded);
  ai->AIJump();
  EXPECT_EQ(me->jumpTick, 0);
  float since = me->sinceJumped;
  Steps(15);
  ai->AIJump();
  EXPECT_GT(me->sinceJumped, since) << "no third jump in the air";
}

// A fighter pressing on towards a target beyond a platform's end would wall-jump off it
// again and again and hover there for good: one wall jump per side until it lands.
TEST_F(Brain, OneWallJumpOffEachSideUntilItLands) {
  Steps(30);
  ASSERT_TRUE(me->isGrounded);
  me->sinceJumped = 1;
  ai->AIJump();
  Steps(12);
  struct Try {
    float side;
    bool jumps;
    int tickAfter;
  } tries[] = {{1, true, 1}, {1, true, 0}, {1, false, 0}, {-1, true, 1}, {-1, true, 0}};
  for (const Try& t : tries) {
    ASSERT_FALSE(me->isGrounded);
    me->wallNormal = {0, 0.1f, t.side};
    me->sinceWall = 0;
    me->sinceJumped = 1;
    ai->AIJump();
    EXPECT_EQ(me->sinceJumped == 0, t.jumps) << "side " << t.side;
    EXPECT_EQ(me->jumpTick, t.tickAfter) << "side " << t.side;
    Steps(4);
  }
}

TEST_F(Brain, AFrozenBrainNeitherWaitsNorActs) {
  ai->RegisterEnemies({foe});
  ai->startDelay = 0.5f;
  me->Freeze(false);
  Steps(60);
  EXPECT_FLOAT_EQ(ai->startDelay, 0.5f);
  EXPECT_EQ(ai->targetEnemy.Get(), nullptr);
  me->Unfreeze();
  Steps(60);
  EXPECT_LE(ai->startDelay, 0);
  EXPECT_EQ(ai->targetEnemy.Get(), foe);
}

TEST_F(Brain, ItWalksUpAndPunchesItsOpponentDown) {
  ai->RegisterEnemies({me, foe});
  ai->startDelay = 0;
  float health = foe->characterHealth->currentHealth;
  Steps(60 * 8);
  EXPECT_LT(foe->characterHealth->currentHealth, health) << "a standing opponent 3 units away gets hit";
  EXPECT_LT(std::fabs(me->GetPlayerPosition().z - foe->GetPlayerPosition().z), 1.6f);
}

TEST_F(Brain, DamageIsTalliedPerAttackerAndClearedEveryTwoSeconds) {
  ai->RegisterEnemies({foe, me});
  ai->startDelay = 0;
  ai->delayCheck = 1.0f;
  ai->OnStickmanTakeDamage(foe, 12);
  ai->OnStickmanTakeDamage(nullptr, 50);  // a hazard: nobody to blame
  ai->OnStickmanTakeDamage(foe, 3);
  EXPECT_FLOAT_EQ(ai->damageInfos[0].totalDamage, 15);
  EXPECT_FLOAT_EQ(ai->damageInfos[1].totalDamage, 0);
  Steps(70);
  EXPECT_FLOAT_EQ(ai->damageInfos[0].totalDamage, 0);
}

}  // namespace

TEST_F(Brain, AWeaponItCannotReachIsLeftAloneForAWhileAndItFightsMeanwhile) {
  // A ledge far above jumping reach, with a weapon on it.
  GameObject& ledge = world->CreateObject("ledge");
  ledge.tag = "Ground";
  ledge.transform().SetPosition({0, 6, 2});
  ledge.AddComponent<BoxCollider>().size = {4, 0.4f, 2};
  WeaponBase* high = LooseWeapon({0, 6.6f, 2});
  ai->RegisterEnemies({foe});
  ai->startDelay = 0;
  Steps(120);
  EXPECT_EQ(ai->_targetWeaponBase.Get(), high) << "at first it goes for the weapon";
  EXPECT_NEAR(me->GetPlayerPosition().z, 2, 1.5f) << "and waits under it";
  Steps(static_cast<int>(AIController::kChaseLimit * 60) - 120 + 10);
  EXPECT_EQ(ai->_targetWeaponBase.Get(), nullptr) << "after chasing it in vain it gives up";
  Steps(180);
  EXPECT_NEAR(me->GetPlayerPosition().z, foe->GetPlayerPosition().z, 1.5f) << "and goes to fight its opponent";
  Steps(static_cast<int>(AIController::kGiveUpFor * 60));
  EXPECT_EQ(ai->GetTargetWeapon(), high) << "later it tries again";
}

// Two weapons out of reach whose nearest keeps changing (here they trade ledges every
// second; in a match the brain's own jumps under them did it) are one chase: it gives up
// on each in turn and goes to fight. It used to start the count again at every change and
// jump under them for the rest of the match, the wave never ending.
TEST_F(Brain, SwitchingBetweenWeaponsItCannotReachIsOneChase) {
  for (float z : {1.5f, -1.5f}) {
    GameObject& ledge = world->CreateObject("ledge");
    ledge.tag = "Ground";
    ledge.transform().SetPosition({0, 6, z});
    ledge.AddComponent<BoxCollider>().size = {4, 0.4f, 1.5f};
  }
  WeaponBase* near = LooseWeapon({0, 6.6f, 1.5f});
  WeaponBase* far = LooseWeapon({0, 6.6f, -1.5f});
  ai->RegisterEnemies({foe});
  ai->startDelay = 0;
  auto put = [](WeaponBase* w, Vec3 at) {
    w->transform().SetPosition(at);
    if (Rigidbody* rb = w->GetComponent<Rigidbody>()) rb->SetVelocity({});
  };
  const int seconds = static_cast<int>(2 * AIController::kChaseLimit) + 2;
  for (int s = 0; s < seconds; ++s) {
    const Vec3 a{0, 6.6f, me->GetPlayerPosition().z > 0 ? -1.5f : 1.5f}, b{0, 6.6f, -a.z};
    put(near, a);  // the one it is under goes over to the other ledge
    put(far, b);
    std::swap(near, far);
    Steps(60);
  }
  EXPECT_EQ(ai->_targetWeaponBase.Get(), nullptr) << "it gave up on both";
  Steps(180);
  EXPECT_NEAR(me->GetPlayerPosition().z, foe->GetPlayerPosition().z, 1.5f) << "and went to fight its opponent";
}
