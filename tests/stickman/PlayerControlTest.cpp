// The player's controls on a real stickman: running both ways with the keys and with the
// on-screen stick, aiming with nobody around, jumping in the air, and power-ups that need
// a living, controllable player.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/GameLayers.h"
#include "progression/GameManager.h"
#include "stickman/AimHelper.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "stickman/Locomotion.h"
#include "stickman/StickmanTemplate.h"
#include "ui/GameControls.h"

using namespace rb;

namespace {

// One simulated frame. The step counts below are in this unit, so Steps(30) is half a second.
constexpr float kDt = 1.0f / 60.0f;

// Input injected into `input` reaches the stickman through Steps, and the tests then read the
// outcome from `me` and `control`. Both are plain pointers into objects the world owns, so they
// dangle once the world is reset.
struct PlayerControl : ::testing::Test {
  Input input;
  std::unique_ptr<World> world;
  CharacterInformation* me = nullptr;
  InputController* control = nullptr;

  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    SingletonScriptableObject<GameManager>::LoadFromResources();
    // Services keeps only the address of this member, so TearDown has to clear it before the
    // fixture is destroyed.
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
    world = std::make_unique<World>();
    gamelayers::Setup();
    GameObject& floor = world->CreateObject("floor");
    floor.tag = "Ground";
    floor.transform().SetPosition({0, -0.5f, 0});
    // One unit high and centred at y = -0.5, so the top lies at y = 0. The long side follows z,
    // the axis the player runs along.
    floor.AddComponent<BoxCollider>().size = {4, 1, 60};
    GameObject* s = nullptr;
    {
      BuildScope scope(*world);
      s = &BuildStickman(*world, StickmanDef::Default());
    }
    s->SetLayerRecursively(gamelayers::kPlayer1);
    me = s->GetComponent<CharacterInformation>();
    control = &world->CreateObject("controls").AddComponent<InputController>();
    Steps(1);
    me->Unfreeze();
    me->characterHealth->Respawn();
    control->SetControl(me, nullptr);
    control->ShowController();
    Steps(30);
  }
  void TearDown() override {
    // The world goes first, so anything that looks up the input while being destroyed still finds
    // it.
    world.reset();
    Services::Get().input = nullptr;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      // Injected presses take effect at BeginFrame, so it has to come before the world steps.
      input.BeginFrame();
      world->Step(kDt);
    }
  }
  // The key stays down until it is injected again with false, and nothing reacts before the next
  // Steps.
  void Key(Key k, bool down) { input.InjectKey(k, down); }
};

TEST_F(PlayerControl, PressingRightWhileLeftIsHeldRunsRight) {
  Key(Key::A, true);
  Steps(10);
  EXPECT_TRUE(control->leftDown);
  // Both keys are down from here on, so the newer press has to win over the older one.
  Key(Key::D, true);  // left still held
  Steps(30);
  EXPECT_FALSE(control->leftDown);
  EXPECT_TRUE(control->rightDown);
  EXPECT_LT(me->mainRig->velocity().z, -0.5f) << "running right, towards -z";
}

TEST_F(PlayerControl, TheStickRunsThePlayerBothWays) {
  auto& pad = control->gameObject().AddComponent<GameControls>();
  pad.moveStyle = GameControls::MoveStyle::Stick;
  const Vec2 mid = pad.stick.CenterOnScreen({1280, 720});
  input.InjectPointer(1, mid + Vec2(-70, 10), true);
  Steps(40);
  EXPECT_GT(me->mainRig->velocity().z, 0.5f) << "running left, towards +z";
  // The same finger slides across without lifting, so the run must reverse within a single touch.
  input.InjectPointer(1, mid + Vec2(70, -10), true);
  Steps(40);
  EXPECT_LT(me->mainRig->velocity().z, -0.5f) << "running right, towards -z";
  input.InjectPointer(1, mid + Vec2(70, -10), false);
  Steps(2);
  EXPECT_FALSE(control->leftDown || control->rightDown);
}

TEST_F(PlayerControl, WithNobodyToAimAtItAimsStraightAhead) {
  Steps(2);
  Vec3 from = me->aimHelper->aimPosition->position();
  Vec3 aim = me->aimHelper->aimTarget->position() - from;
  EXPECT_NEAR(aim.y, 0, 0.05f);
  // The absolute value accepts either facing, since only a level aim well ahead matters.
  EXPECT_GT(std::fabs(aim.z), 5.0f);
}

TEST_F(PlayerControl, NoJumpInTheAirWithoutAJumpLeft) {
  control->Jump();
  EXPECT_EQ(me->jumpTick, 1);
  Steps(20);
  // If still grounded, the next call would be an ordinary jump and the test would prove nothing
  // about air jumps.
  ASSERT_FALSE(me->isGrounded);
  control->Jump();  // the one air jump
  EXPECT_EQ(me->jumpTick, 0);
  Steps(5);
  // No step runs between this reading and the last Jump, so a smaller value afterwards could only
  // mean that the refused call restarted the timer.
  float since = me->sinceJumped;
  control->Jump();
  EXPECT_GT(me->sinceJumped, 0) << "no third jump";
  EXPECT_GE(me->sinceJumped, since);
}

TEST_F(PlayerControl, PowerUpsNeedALivingPlayerWithTheControlsShown) {
  ButtonUsePowerUpUI* heal = control->PowerUpButton(0);
  ASSERT_NE(heal, nullptr);
  ASSERT_NE(heal->linkPowerUp, nullptr);
  int charges = heal->linkPowerUp->Amount();
  control->HideController(false);
  EXPECT_FALSE(heal->Press(*control));
  // Shown again before the death, so that being dead is the only reason left for the second
  // refusal.
  control->ShowController();
  me->characterHealth->Die(nullptr, DamageSource::None, nullptr);
  EXPECT_FALSE(heal->Press(*control));
  EXPECT_EQ(heal->linkPowerUp->Amount(), charges) << "refused presses cost nothing";
  me->characterHealth->Respawn();
  EXPECT_TRUE(heal->Press(*control));
  EXPECT_EQ(heal->linkPowerUp->Amount(), charges - 1);
  EXPECT_EQ(heal->lblAmount, "x" + std::to_string(charges - 1));
}

TEST_F(PlayerControl, ThePowerUpKeySpendsACharge) {
  ButtonUsePowerUpUI* shield = control->PowerUpButton(1);
  ASSERT_NE(shield, nullptr);
  int charges = shield->linkPowerUp->Amount();
  // Held for two frames yet expected to cost one charge, so holding the key must not spend one per
  // frame. Digit 2 belongs to button index 1.
  Key(Key::Digit2, true);
  Steps(2);
  Key(Key::Digit2, false);
  Steps(2);
  EXPECT_EQ(shield->linkPowerUp->Amount(), charges - 1);
}

}  // namespace
