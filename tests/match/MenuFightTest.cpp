// The fight behind the main menu: it runs only while the menu shows and "MenuVisual" is on,
// its stickmen are armed and fight but cannot be hurt, so the show goes on for good.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Random.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/DamageTypes.h"
#include "match/MatchScene.h"
#include "match/MenuVisualEffectController.h"
#include "progression/PlayerParameterManager.h"
#include "progression/UserData.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/PlayRandomSound.h"
#include "ui/UIController.h"

using namespace rb;

namespace {

// Each test gets a new world on an empty in-memory store, so a setting changed by one test does
// not reach the next.
struct MenuFight : ::testing::Test {
  std::unique_ptr<World> world;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    // Seeded before the scene is built, so that building it and the fight both draw from the same
    // random sequence on every run.
    Random::Global().Seed(3);
    PlayerParameterManager::Load();
    world = std::make_unique<World>();
    matchscene::Build(*world);
    Frames(1);
  }
  void TearDown() override { world.reset(); }
  // Steps of a fixed 1/60 s, so 60 frames are one second of game time however fast the test runs.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->Step(1.0f / 60.0f);
      world->RunEndOfFrame();
    }
  }
  MenuVisualEffectController& Show() { return *MenuVisualEffectController::gInstance(); }
  // The state must change first: a request to show the fight is refused while the menu is not the
  // current state.
  void OpenMenu() {
    UIController::gInstance()->SwitchState(GameUIState::Menu);
    Show().CheckShowMenuVisual(true);
  }
};

TEST_F(MenuFight, RunsOnlyOverTheMenuAndWithTheSettingOn) {
  Show().ShowVisualMenu(true);  // no menu yet
  EXPECT_FALSE(Show().IsRunning());
  EXPECT_FALSE(Show().visualObject->activeSelf());

  OpenMenu();
  EXPECT_TRUE(Show().IsRunning());
  EXPECT_TRUE(Show().visualObject->activeSelf());
  ASSERT_EQ(Show().demoPlayers.size(), 4u);
  EXPECT_EQ(Show().weaponCreated.size(), 4u);
  for (auto& r : Show().demoPlayers) {
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->characterFighting && r->characterFighting->hasWeapon()) << r->gameObject().name;
    EXPECT_FALSE(r->freeze);
  }

  // No frame runs between this write and the checks, so the stop has to happen inside the Set
  // call. The weapons go, but the four stickmen stay, frozen.
  UserData::Set("MenuVisual", 0);  // switched off from the settings: stops at once
  EXPECT_FALSE(Show().IsRunning());
  EXPECT_FALSE(Show().visualObject->activeSelf());
  EXPECT_TRUE(Show().weaponCreated.empty());
  for (auto& r : Show().demoPlayers) EXPECT_TRUE(r->freeze);

  Show().CheckShowMenuVisual(false);  // the menu shown again with the setting still off
  EXPECT_FALSE(Show().IsRunning());
  // Nothing asks for the show again here; the changed setting alone restarts it, because the menu
  // is still the current state.
  UserData::Set("MenuVisual", 1);
  EXPECT_TRUE(Show().IsRunning());
}

TEST_F(MenuFight, TheStickmenFightOnAndNobodyIsHurt) {
  OpenMenu();
  CharacterInformation* a = Show().demoPlayers[0].Get();
  CharacterInformation* b = Show().demoPlayers[1].Get();
  // 90 frames are 1.5 s, enough for the fight to be under way.
  Frames(90);
  const float health = a->characterHealth->currentHealth;
  ASSERT_NE(a->soundTakeDamage, nullptr);
  // Read just before the blow with no frame in between, so the fight's own hits cannot add to the
  // count and exactly one more sound is expected.
  const int sounds = a->soundTakeDamage->playCount();
  DamageInformation blow(500, false, false, DamageSource::Punch);
  EXPECT_FALSE(a->characterHealth->TakeDamage(blow, b, nullptr));
  EXPECT_FLOAT_EQ(a->characterHealth->currentHealth, health);
  EXPECT_EQ(a->soundTakeDamage->playCount(), sounds + 1) << "it still sounds hurt";

  Frames(60 * 60);  // a minute of the show
  for (auto& r : Show().demoPlayers) {
    CharacterInformation* c = r.Get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isAlive) << c->gameObject().name;
    EXPECT_FLOAT_EQ(c->characterHealth->currentHealth, c->characterHealth->maxHealth) << c->gameObject().name;
    // Height is y and the sideways position is z. A z that is not a number fails too, since its
    // comparison with 15 is false.
    const Vec3 at = c->GetPlayerPosition();
    EXPECT_TRUE(std::isfinite(at.y) && std::fabs(at.z) < 15 && at.y > -8 && at.y < 20)
        << c->gameObject().name << " left the arena: " << at.y << ", " << at.z;
  }
}

}  // namespace
