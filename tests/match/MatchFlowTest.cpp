// The quick-mode match driver and the scene controller, in the real game scene: points and
// the target, waves, an enemy stuck where nobody can reach it, revival, deaths that must
// not count, enemy starting weapons, the arena rotation and the click guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "arena/ArenaUtil.h"
#include "arena/Map.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/DamageTypes.h"
#include "match/GameController.h"
#include "match/LoadSingletonScriptableObject.h"
#include "match/MatchScene.h"
#include "match/MatchSceneFixture.h"
#include "match/QuickModeController.h"
#include "meta/missions/MissionData.h"
#include "progression/GameManager.h"
#include "progression/PlayerParameterManager.h"
#include "progression/UserData.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "ui/MatchScreens.h"

using namespace rb;

namespace {

struct MatchFlow : matchtest::MatchScene {};

TEST_F(MatchFlow, TheSceneLoadsTheRegistryAndTheMissionsBeforeAnythingAsks) {
  SingletonScriptableObject<GameManager>::Unload();
  SingletonScriptableObject<MissionData>::Unload();
  world = std::make_unique<World>();
  GameObject& g = world->CreateObject("Data");
  g.AddComponent<LoadSingletonScriptableObject>();
  EXPECT_TRUE(SingletonScriptableObject<GameManager>::IsLoaded());
  EXPECT_TRUE(SingletonScriptableObject<MissionData>::IsLoaded());
  ASSERT_NE(MissionData::gInstance(), nullptr);
}

TEST_F(MatchFlow, TargetPointFollowsTheCurveAndLevel) {
  Open(1);
  QuickModeController& q = Match();
  q.curveIncreasePoint = Curve::Constant(0);
  EXPECT_EQ(q.targetPoint(), 120);  // a flat curve: 120 at any level
  q.curveIncreasePoint = Curve::Linear({{0, 0}, {1, 1}});
  struct Case { int level; int target; };
  for (Case c : {Case{1, 127}, Case{100, 860}, Case{200, 1600}}) {
    PersistentStore::Current().SetInt("CurrentLevel", c.level);
    EXPECT_EQ(q.targetPoint(), c.target) << "level " << c.level;
  }
}

TEST_F(MatchFlow, KillsScoreButTheWaveEndsOnlyWhenEveryEnemyIsDown) {
  Open(1);
  Match().curveIncreasePoint = Curve::Constant(0);  // target 120
  StartMatch();
  Kill(Enemy(1), Me());
  Kill(Enemy(2), Me());
  EXPECT_EQ(Match().currentPoint, 200);
  EXPECT_EQ(Match().lastResult, 0) << "one enemy still stands";
  EXPECT_FALSE(Match().isEndGame);
  Kill(Enemy(3), nullptr);
  EXPECT_EQ(Match().currentPoint, 240);
  EXPECT_EQ(Match().lastResult, 1);
}

// The target reached, the last enemy wedged inside the arena's ground in full view, where
// nobody can reach it and the physics cannot push it out: the match still ends, won, a few
// seconds later (it waited for that enemy for ever).
TEST_F(MatchFlow, AnEnemyStuckInsideTheGroundDoesNotHoldTheMatchForEver) {
  Open(1);
  StartMatch();
  Kill(Enemy(1), Me());
  Kill(Enemy(2), Me());
  ASSERT_GE(Match().currentPoint, Match().targetPoint());
  CharacterInformation* stuck = Enemy(3);
  const Vec3 inGround{0, -1.5f, 8.5f};  // under the floor at the left in every arena
  ASSERT_TRUE(arena::InsideScenery(world->physics(), inGround));
  for (int i = 0; i < 60 * 4 && Match().lastResult == 0; ++i) {
    const Vec3 move = inGround - stuck->mainRig->position();
    for (Rigidbody* rb : stuck->rigidbodies) {
      rb->transform().SetPosition(rb->position() + move);
      rb->SetVelocity({});
    }
    Frames(1);
    ASSERT_EQ(stuck->characterHealth->secondsOutOfView, 0) << "in view all along";
  }
  EXPECT_EQ(Match().lastResult, 1);
  EXPECT_FALSE(stuck->isAlive);
}

TEST_F(MatchFlow, ThreeHazardDeathsReachATargetOf120) {
  Open(1);
  Match().curveIncreasePoint = Curve::Constant(0);
  StartMatch();
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), nullptr);
  EXPECT_EQ(Match().currentPoint, 120);
  EXPECT_EQ(Match().lastResult, 1);
}

TEST_F(MatchFlow, AWaveBelowTheTargetBringsTheNextWaveInANewArena) {
  Open(1);
  StartMatch();  // the authored curve: 127 at level 1
  Map* first = Match().currentPlayingMap.Get();
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), nullptr);  // 120 points
  EXPECT_TRUE(Match().isEndWave);
  EXPECT_EQ(Match().lastResult, 0);
  Frames(60 * 4);
  EXPECT_EQ(Match().wavesStarted(), 2);
  EXPECT_FALSE(Match().isEndWave);
  EXPECT_NE(Match().currentPlayingMap.Get(), first);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Enemy(i)->isAlive) << i;
  // Everyone stands in the new arena, at its spawn points, not where it slid in from.
  Frames(60);
  for (int i = 0; i < 4; ++i) {
    Vec3 at = Match().players[i]->GetPlayerPosition();
    Vec3 spawn = Match().GetPlayerSpawnPosition(i);
    EXPECT_LT(std::fabs(at.z - spawn.z), 2.5f) << "fighter " << i << " at z " << at.z;
    EXPECT_GT(at.y, spawn.y - 3) << "fighter " << i << " at y " << at.y;
  }
}

TEST_F(MatchFlow, DeathsDuringTheWaveEndOrTheEndOfTheGameDoNotCount) {
  Open(1);
  StartMatch();
  for (bool endWave : {true, false}) {
    Match().isEndWave = endWave;
    Match().isEndGame = !endWave;
    int before = Match().currentPoint;
    Match().OnStickmanDie(Enemy(1), Me());
    Match().OnStickmanDie(Me(), Enemy(2));
    EXPECT_EQ(Match().currentPoint, before);
    EXPECT_FALSE(Match().isShowRevival);
    EXPECT_EQ(Match().lastResult, 0);
  }
}

TEST_F(MatchFlow, WithoutTheTalentADeathOffersRevivalAndASecondDeathLoses) {
  Open(1);
  StartMatch();
  ASSERT_FALSE(Match().canFreeRevival());
  Kill(Me(), Enemy(1));
  EXPECT_TRUE(Match().isShowRevival);
  ASSERT_NE(RevivalUI_Rewarded::gInstance(), nullptr);
  EXPECT_TRUE(RevivalUI_Rewarded::gInstance()->IsShow);
  Match().OnStickmanDie(Me(), Enemy(1));  // dies again while the offer stands
  EXPECT_EQ(Match().lastResult, 2);
}

TEST_F(MatchFlow, TheFreeRevivalComesFirstAndOnlyOnce) {
  Open(1, true);
  StartMatch();
  ASSERT_TRUE(Match().canFreeRevival());
  Kill(Me(), Enemy(1));
  EXPECT_FALSE(Match().isShowRevival) << "the free revival needs no offer";
  Frames(80);
  EXPECT_TRUE(Me()->isAlive);
  EXPECT_EQ(Match().revivalsDone(), 1);
  Hit(Me(), Enemy(1));  // immortal for 5 s after the revival
  EXPECT_TRUE(Me()->isAlive);
  // The enemies are held still while the immortality runs out: left to fight, traps may
  // take all three and end the wave, and a death after the wave's end is not counted.
  for (int i = 1; i <= 3; ++i) Enemy(i)->Freeze(false);
  Frames(60 * 6);
  ASSERT_FALSE(Match().isEndWave);
  Hit(Me(), Enemy(1));
  EXPECT_FALSE(Me()->isAlive);
  EXPECT_TRUE(Match().isShowRevival) << "the second death gets the offer";
}

TEST_F(MatchFlow, TheRevivalOfferIsMadeAgainInTheNextWave) {
  Open(1);
  StartMatch();
  Kill(Me(), Enemy(1));
  ASSERT_TRUE(Match().isShowRevival);
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), nullptr);  // the wave ends while it is offered
  EXPECT_FALSE(Match().isShowRevival);
  Frames(60 * 4);
  ASSERT_EQ(Match().wavesStarted(), 2);
  Frames(150);
  Kill(Me(), Enemy(1));
  EXPECT_TRUE(Match().isShowRevival);
  EXPECT_EQ(Match().lastResult, 0);
}

TEST_F(MatchFlow, EnemiesStartArmedOnlyAboveLevel50) {
  for (int level : {50, 51, 150}) {
    Open(level);
    Match().Play();
    Frames(2);
    if (ChooseWeaponPregameUI* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
    // The moment the fight starts, before any dropped weapon can be picked up.
    for (int i = 0; i < 300 && Enemy(1)->freeze; ++i) Frames(1);
    ASSERT_FALSE(Enemy(1)->freeze);
    // From the weapon tier (level / 10, at most 10) up the catalogue.
    size_t catalogue = GameManager::gInstance()->weaponPools.size();
    bool armed = level > 50 && catalogue > static_cast<size_t>(std::min(level / 10, 10));
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(Enemy(i)->characterFighting->hasWeapon(), armed) << "level " << level << " enemy " << i;
    }
    world.reset();
  }
}

TEST_F(MatchFlow, AnalyticsLevelsRoundDownToFivesFrom20) {
  struct Case { int level, reported; };
  for (Case c : {Case{1, 1}, Case{19, 19}, Case{20, 20}, Case{24, 20}, Case{37, 35}}) {
    EXPECT_EQ(QuickModeController::AnalyticsLevel(c.level), c.reported) << c.level;
  }
}

// ---------------------------------------------------------------- scene controller

TEST_F(MatchFlow, StoredBagsParseAndStylesWrap) {
  PersistentStore::Current().SetString("MapLeft0", "2,,x,5,");
  EXPECT_EQ(GameController::GetMapLeft(0), (std::vector<int>{2, 0, 5}));
  EXPECT_TRUE(GameController::GetMapLeft(3).empty());
  GameController::SetMapLeft(1, {4, 1, 7});
  EXPECT_EQ(PersistentStore::Current().GetString("MapLeft1", ""), "4,1,7,");
  GameController::SetMapLeft(1, {});
  EXPECT_EQ(PersistentStore::Current().GetString("MapLeft1", "?"), "");
  GameController::SetCurrentStyle(7);
  EXPECT_EQ(GameController::CurrentStyle(), 0);
  GameController::SetCurrentStyle(4);
  EXPECT_EQ(GameController::CurrentStyle(), 4);
}

TEST_F(MatchFlow, EveryArenaOfAStyleComesOnceBeforeAnyRepeats) {
  Open(1);
  GameController& gc = *GameController::gInstance();
  PersistentStore::Current().SetInt("CurrentStyle", 4);
  Map* m = gc.SpawnRandomMap();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->styleID, 4);
  EXPECT_EQ(GameController::CurrentStyle(), 0);  // after style 4 comes style 0
  world->Destroy(&m->gameObject());
  std::set<int> seen;
  for (int pick = 0; pick < 3; ++pick) {
    PersistentStore::Current().SetInt("CurrentStyle", 2);
    Map* a = gc.SpawnRandomMap();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(seen.insert(a->id).second) << "arena " << a->id << " came twice";
    world->Destroy(&a->gameObject());
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(GameController::GetMapLeft(2).empty());
  PersistentStore::Current().SetInt("CurrentStyle", 2);
  ASSERT_NE(gc.SpawnRandomMap(), nullptr);
  EXPECT_EQ(GameController::GetMapLeft(2).size(), 2u) << "the fourth pick refills the bag";
}

// A damaged or older profile can hold any style and any bag: every wave still gets an
// arena. A bag of ids that are all gone used to give none (every fighter fell and the
// match was lost), a style of 7 or -3 too, and a bag of a million ids took 32 s to draw.
TEST_F(MatchFlow, ADamagedRotationStillPlacesAnArenaForEveryWave) {
  Open(1);
  struct Case {
    int style;           // stored "CurrentStyle"
    std::string bag;     // stored bag of the style the wave uses
    int usedStyle;
    const char* logged;  // the one line it gives, or nothing
  };
  std::string million;
  for (int i = 0; i < 1'000'000; ++i) million += "900,";
  const Case cases[] = {
      {1, "900,901,", 1, nullptr},  // every id gone: a new cycle at once
      {1, "900,2,", 1, nullptr},    // one still there
      {1, million, 1, "lists more arenas than style 1 has"},
      {1, "1,1,1,1,", 1, "lists more arenas than style 1 has"},
      {7, "", 0, "\"CurrentStyle\" holds 7"},
      {-3, "", 0, "\"CurrentStyle\" holds -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style) + ", bag of " + std::to_string(c.bag.size()) + " bytes");
    PersistentStore::Current().SetInt("CurrentStyle", c.style);
    PersistentStore::Current().SetString("MapLeft" + std::to_string(c.usedStyle), c.bag);
    log::Capture cap;
    Map* m = GameController::gInstance()->SpawnRandomMap();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->styleID, c.usedStyle);
    EXPECT_EQ(GameController::CurrentStyle(), c.usedStyle + 1);
    EXPECT_LE(GameController::GetMapLeft(c.usedStyle).size(), 2u) << "the bag holds the rest of a cycle";
    if (c.logged) {
      EXPECT_EQ(cap.Count(c.logged), 1) << cap.Text();
    }
    world->Destroy(&m->gameObject());
  }
}

TEST_F(MatchFlow, TheClickGuardTakesOneClickPerButtonEveryFifthOfASecond) {
  Open(1);
  GameController& gc = *GameController::gInstance();
  int a = 0, b = 0;
  struct Case { int frames; bool second; };
  for (Case c : {Case{6, false}, Case{15, true}}) {  // 0.1 s and 0.25 s apart
    Frames(30);  // earlier locks have run out
    EXPECT_TRUE(gc.CanClick(&a));
    Frames(c.frames);
    EXPECT_EQ(gc.CanClick(&a), c.second) << c.frames << " frames later";
  }
  EXPECT_TRUE(gc.CanClick(&b)) << "each button has its own lock";
}

}  // namespace
