// The tutorial on the real stickmen in the real scene: each step is done by its own event
// and the next follows after its delay, the player cannot lose, Skip and Escape end it
// unpaid, and the completion pays once, even when the game closes before the pop-up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "arena/Map.h"
#include "core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "fight/ProgressionCalls.h"
#include "match/TutorialController.h"
#include "match/TutorialScene.h"
#include "meta/missions/MissionManager.h"
#include "progression/UserData.h"
#include "stickman/AIController.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "stickman/Locomotion.h"
#include "ui/GameControls.h"
#include "ui/TutorialCompleteUI.h"
#include "ui/TutorialPanels.h"
#include "ui/TutorialScreens.h"
#include "ui/UIController.h"
#include "weapons/WeaponBase.h"

using namespace rb;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSource = 99;  // the test's finger on the named controls

struct Tutorial : ::testing::Test {
  Input input;
  std::unique_ptr<World> world;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Random::Global().Seed(3);
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
  }
  void TearDown() override {
    world.reset();
    Services::Get().input = nullptr;
    MissionManager::Reset();
  }
  void Open() {
    world = std::make_unique<World>();
    tutorialscene::RegisterScenes(world->scenes());
    world->scenes().LoadScene(tutorialscene::kSceneName);
    Frames(2);
    ASSERT_NE(TutorialController::gInstance(), nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      world->Step(kFrame);
      world->RunEndOfFrame();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  TutorialController& T() { return *TutorialController::gInstance(); }
  TutorialPanels& Panels() { return *TutorialPanels::gInstance(); }
  GameControls& Pad() { return *world->FindObjectOfType<GameControls>(); }
  CharacterInformation* Me() { return T().Player(); }
  CharacterInformation* Fighter(int i) { return T().players[i].Get(); }
  // A control pressed for a frame, as a key would.
  void Press(const char* control) {
    input.Press(input.Find(control), kSource);
    Frames(1);
    input.Release(input.Find(control), kSource);
    Frames(1);
  }
  void KeyTap(Key k) {
    input.InjectKey(k, true);
    Frames(1);
    input.InjectKey(k, false);
    Frames(1);
  }
  void PadTap(PadButton b) {
    input.InjectPadButton(b, true);
    Frames(1);
    input.InjectPadButton(b, false);
    Frames(1);
  }
  // The panel is still away just before the delay and shows just after it.
  void ExpectShownAfter(TutorialPanel p, float delay) {
    Seconds(delay - 0.1f);
    EXPECT_FALSE(Panels().IsShow(p)) << TutorialPanelKey(p) << " came before its delay";
    Seconds(0.2f);
    EXPECT_TRUE(Panels().IsShow(p)) << TutorialPanelKey(p) << " did not come after its delay";
  }
  // What a hazard does: a deadly hit from nobody.
  void Hazard(CharacterInformation* who) {
    DamageInformation d(100000, false, false, DamageSource::Trap);
    who->characterHealth->TakeDamage(d, nullptr, nullptr);
  }
  void GoToMove() {
    Seconds(4);
    Seconds(1.1f);
    ASSERT_TRUE(Panels().IsShow(TutorialPanel::Move));
  }
  bool InMenu() {
    UIController* ui = UIController::gInstance();
    return world->scenes().activeSceneName() == tutorialscene::kMenuSceneName && ui &&
           ui->GetCurrentState() == GameUIState::Menu;
  }
};

TEST_F(Tutorial, EachStepIsDoneByItsOwnEventAndTheNextComesAfterItsDelay) {
  Open();
  GameControls& pad = Pad();
  EXPECT_TRUE(Panels().IsShow(TutorialPanel::Welcome));
  EXPECT_FALSE(pad.ButtonShown(controls::kLeft)) << "every button waits for its step";
  EXPECT_FALSE(pad.ButtonShown(controls::kPowerUp[0]));
  ASSERT_TRUE(Me() && Me()->isAlive);
  EXPECT_EQ(MatchContext::Current(), &T()) << "the tutorial is the fight's match";
  EXPECT_FALSE(Fighter(1)->gameObject().activeSelf()) << "the first enemy comes with its step";
  Seconds(4.05f);
  EXPECT_FALSE(Panels().IsShow(TutorialPanel::Welcome)) << "the welcome stays 4 s";
  ExpectShownAfter(TutorialPanel::Move, 0.95f);
  EXPECT_TRUE(pad.ButtonShown(controls::kRight));
  EXPECT_FALSE(pad.ButtonShown(controls::kJump));

  // Moving: the step asks for more than 100 move events.
  CharacterMovement& legs = *Me()->characterMovement;
  for (int i = 0; i < TutorialController::kMovesToLearn; ++i) legs.Move(-1);
  EXPECT_FALSE(T().move) << "100 moves are not yet enough";
  legs.Move(-1);
  EXPECT_TRUE(T().move);
  EXPECT_FALSE(Panels().IsShow(TutorialPanel::Move));
  ExpectShownAfter(TutorialPanel::Jump, 1);
  EXPECT_TRUE(pad.ButtonShown(controls::kJump));

  // Jumping twice, with the jump control.
  Press(controls::kJump);
  EXPECT_EQ(T().jumpCount, 1);
  EXPECT_FALSE(T().jump) << "one jump is not enough";
  Seconds(1.5f);  // landed again
  Press(controls::kJump);
  EXPECT_TRUE(T().jump);
  ExpectShownAfter(TutorialPanel::PickUp, 1);

  // Picking up the first weapon by touching it, with its ammunition for the tutorial.
  WeaponBase* first = T().weaponFirst.Get();
  ASSERT_TRUE(first && first->gameObject().activeInHierarchy());
  EXPECT_EQ(first->currentAmmo, TutorialController::kWeaponAmmo);
  EXPECT_EQ(Panels().pointAt.Get(), &first->gameObject()) << "the arrow points at the gun";
  first->transform().SetPosition(Me()->mainRig->position());
  for (int i = 0; i < 60 && !T().pickup; ++i) Frames(1);
  EXPECT_TRUE(T().pickup);
  EXPECT_TRUE(Me()->characterFighting->hasWeapon());
  ExpectShownAfter(TutorialPanel::Attack, 1);

  Press(controls::kAttack);
  EXPECT_TRUE(T().attack) << "one shot is the attack step";
  ExpectShownAfter(TutorialPanel::Kill, 1);

  // The first enemy, knocked out by a hazard rather than by the player.
  CharacterInformation* enemy = Fighter(1);
  EXPECT_TRUE(enemy->isAlive);
  EXPECT_EQ(enemy->characterHealth->maxHealth, TutorialController::kFirstEnemyMaxHealth);
  EXPECT_TRUE(enemy->GetComponent<AIController>()->enabled()) << "it fights back";
  Seconds(0.6f);  // past the respawn's moment of grace
  Hazard(enemy);
  EXPECT_TRUE(T().kill);
  ExpectShownAfter(TutorialPanel::Throw, 1);
  EXPECT_TRUE(Panels().IsShow(TutorialPanel::TrySomethingNew));
  for (const Ref<WeaponBase>& w : T().weaponSecond) {
    ASSERT_TRUE(w && w->gameObject().activeInHierarchy());
    EXPECT_EQ(w->currentAmmo, TutorialController::kWeaponAmmo);
    EXPECT_EQ(w->levelWeapon, TutorialController::kSecondWeaponLevel);
  }

  Press(controls::kThrow);
  EXPECT_TRUE(T().throwWeapon);
  EXPECT_FALSE(Me()->characterFighting->hasWeapon());
  ExpectShownAfter(TutorialPanel::Kill3Enemy, 2);
  EXPECT_FALSE(Panels().IsShow(TutorialPanel::TrySomethingNew));
  EXPECT_EQ(T().AliveEnemy(), 3) << "the group of three, the first enemy lying dead";
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(Fighter(i)->characterHealth->maxHealth, TutorialController::kGroupEnemyMaxHealth);

  // The group: done when the last of them goes down, however.
  Seconds(0.6f);
  const int64_t coins = UserData::Coin();
  Fighter(2)->characterHealth->Die(Me(), DamageSource::Bullet, nullptr);
  Hazard(Fighter(3));
  EXPECT_FALSE(T().kill3Enemy) << "one of the three still stands";
  Fighter(4)->characterHealth->Die(Me(), DamageSource::Bullet, nullptr);
  EXPECT_TRUE(T().kill3Enemy);

  // One second later the tutorial is stored as played; the pop-up follows a second later
  // and pays.
  Seconds(0.9f);
  EXPECT_FALSE(tutorial::IsPlayTutorial());
  Seconds(0.2f);
  EXPECT_TRUE(tutorial::IsPlayTutorial()) << "stored before the pop-up shows";
  TutorialCompleteUI& done = *TutorialCompleteUI::gInstance();
  EXPECT_FALSE(done.IsShow);
  EXPECT_EQ(UserData::Coin(), coins);
  Seconds(1.1f);
  ASSERT_TRUE(done.IsShow);
  EXPECT_EQ(UserData::Coin(), coins + TutorialCompleteUI::kRewardCoins);
  EXPECT_TRUE(progress::HasWeapon(TutorialCompleteUI::kRewardWeaponId));
  EXPECT_FALSE(T().showPowerUp) << "the power-up step is not in the sequence";

  done.ClickMenu();
  Frames(3);
  EXPECT_TRUE(InMenu());
}

TEST_F(Tutorial, ThePlayerDyingAnywhereComesBackAtOnce) {
  Open();
  Seconds(1);
  // A deadly blow during the welcome.
  Hazard(Me());
  EXPECT_TRUE(Me()->isAlive) << "revived in the same moment";
  EXPECT_EQ(Me()->characterHealth->maxHealth, TutorialController::kRevivedMaxHealth);
  EXPECT_EQ(Me()->characterHealth->currentHealth, TutorialController::kRevivedMaxHealth);

  // Thrown out of the arena during the move step: back on its spawn point, not dying again
  // where it fell, frame after frame.
  GoToMove();
  const Vec3 spawn = T().mapTutorial->GetSpawnPosition(0);
  for (Rigidbody* rb : Me()->rigidbodies) rb->transform().SetPosition(rb->position() + Vec3(0, -70, 0));
  int deaths = 0;
  Me()->characterHealth->OnStickmanDie.Add([&](CharacterInformation*, CharacterInformation*) { ++deaths; });
  Seconds(2);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(Me()->isAlive);
  EXPECT_LT(Vec3::Distance(Me()->GetPlayerPosition(), spawn), 2.5f) << "back where it started";
  EXPECT_TRUE(Panels().IsShow(TutorialPanel::Move)) << "the step goes on";
}

// Skip on the welcome panel and Escape (or the pad's Back) end the tutorial unpaid and mark
// it played; the pad's A and B (jump and throw) and Enter do not.
TEST_F(Tutorial, SkipAndEscapeEndItUnpaidAndMarkItPlayed) {
  struct Way {
    const char* what;
    std::function<void(Tutorial&)> press;
  };
  const Way ways[] = {
      {"a tap on Skip",
       [](Tutorial& f) {
         gui::Button& skip = f.world->FindObjectOfType<TutorialScreensView>()->skip();
         f.input.InjectPointer(1, skip.rect().Center(), true);
         f.Frames(1);
         f.input.InjectPointer(1, skip.rect().Center(), false);
         f.Frames(1);
       }},
      {"Escape", [](Tutorial& f) { f.KeyTap(Key::Escape); }},
      {"the pad's Back", [](Tutorial& f) { f.PadTap(PadButton::Back); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Open();
    const int64_t coins = UserData::Coin();
    Seconds(0.5f);  // the welcome has come in
    KeyTap(Key::Enter);
    PadTap(PadButton::A);
    PadTap(PadButton::B);
    ASSERT_NE(TutorialController::gInstance(), nullptr) << "Enter and the pad's A and B skip nothing";
    EXPECT_FALSE(tutorial::IsPlayTutorial());
    way.press(*this);
    EXPECT_TRUE(tutorial::IsPlayTutorial());
    Frames(2);
    EXPECT_EQ(TutorialController::gInstance(), nullptr);
    EXPECT_EQ(UserData::Coin(), coins) << "skipping pays nothing";
    EXPECT_TRUE(InMenu());
    world.reset();
  }
}

TEST_F(Tutorial, DestroyTutorialShowsEveryButtonAndLeavesTheFightAlone) {
  Open();
  T().DestroyTutorial();
  EXPECT_FALSE(Panels().IsShow(TutorialPanel::Welcome));
  for (const char* c : {controls::kLeft, controls::kJump, controls::kAttack, controls::kThrow, controls::kPowerUp[2]}) {
    EXPECT_TRUE(Pad().ButtonShown(c)) << c;
  }
  Frames(2);
  EXPECT_EQ(TutorialController::gInstance(), nullptr);
  EXPECT_EQ(MatchContext::Current(), nullptr);
  EXPECT_EQ(InputController::gInstance()->match, nullptr) << "the player control asks no controller that is gone";
  Frames(30);  // the fighters live on, aiming at nobody
}

TEST_F(Tutorial, ACompletionOnAPlayedProfilePaysNothingAndShowsNothing) {
  tutorial::MarkPlayed();
  Open();
  const int64_t coins = UserData::Coin();
  T().CompleteTutorial();
  Seconds(0.5f);
  EXPECT_FALSE(TutorialCompleteUI::gInstance()->IsShow);
  EXPECT_EQ(UserData::Coin(), coins);
  Seconds(1);
  EXPECT_EQ(UserData::Coin(), coins);
  EXPECT_TRUE(InMenu()) << "a replay still leads to the menu";
}

TEST_F(Tutorial, TheRewardIsPaidOnceEvenWhenTheGameClosesBeforeThePopUp) {
  Open();
  const int64_t coins = UserData::Coin();
  T().CompleteTutorial();
  T().CompleteTutorial();
  Seconds(1.2f);
  TutorialCompleteUI& done = *TutorialCompleteUI::gInstance();
  ASSERT_TRUE(done.IsShow);
  done.HHide();
  done.SShow();
  EXPECT_EQ(UserData::Coin(), coins + TutorialCompleteUI::kRewardCoins) << "shown twice, paid once";

  // Completed, and the game closed in the second before the pop-up.
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  Open();
  T().CompleteTutorial();
  Seconds(0.5f);
  EXPECT_EQ(UserData::Coin(), 0);
  world.reset();
  EXPECT_EQ(UserData::Coin(), TutorialCompleteUI::kRewardCoins);
  EXPECT_TRUE(tutorial::IsPlayTutorial());
}

}  // namespace
