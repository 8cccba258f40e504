// The rules under the stickman's movement: what counts as ground or wall, how long a foot
// stays grounded, which way a plain move goes, how a wall jump pushes, and standing in
// near-frozen time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "fight/GameLayers.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterPart.h"
#include "stickman/Locomotion.h"
#include "stickman/PartCheckCollision.h"
#include "stickman/StickmanTemplate.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rules : ::testing::Test {
  World world;
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    gamelayers::Setup();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  // A sensing ball (the shape of a foot) belonging to a bare stickman hub.
  struct Foot {
    CharacterInformation* info;
    PartCheckCollision* sensor;
    Rigidbody* body;
  };
  static Foot MakeFoot(World& world, Vec3 at) {
    GameObject& root = world.CreateObject("stickman");
    auto& info = root.AddComponent<CharacterInformation>();
    GameObject& ball = world.CreateObject("foot", &root.transform());
    ball.transform().SetPosition(at);
    ball.AddComponent<SphereCollider>().radius = 0.1f;
    auto& rb = ball.AddComponent<Rigidbody>();
    auto& sensor = ball.AddComponent<PartCheckCollision>();
    return {&info, &sensor, &rb};
  }
  // A flat slab whose top faces `tiltDeg` away from straight up (about the depth axis).
  static void Slab(World& world, float tiltDeg) {
    GameObject& g = world.CreateObject("slab");
    g.tag = "Ground";
    g.transform().SetRotation(Quat::Euler(tiltDeg, 0, 0));
    g.AddComponent<BoxCollider>().size = {2, 0.2f, 4};
  }
};

TEST_F(Rules, ContactsSteeperThan75DegreesAreWallsAndOverhangsAreIgnored) {
  struct Case { float tilt; bool ground, wall; };
  for (Case c : {Case{10, true, false}, Case{80, false, true}, Case{96, false, false}}) {
    World w;
    w.physics().SetGravity({0, 0, 0});
    Slab(w, c.tilt);
    // Start just off the slab's face and press against it.
    Vec3 normal = Quat::Euler(c.tilt, 0, 0) * Vec3::Up();
    Foot f = MakeFoot(w, normal * 0.21f);
    w.Step(kDt);
    f.body->SetVelocity(normal * -1.0f);
    for (int i = 0; i < 3; ++i) w.Step(kDt);
    EXPECT_EQ(f.sensor->isGrounded, c.ground) << c.tilt << " degrees";
    EXPECT_EQ(f.info->wallNormal.SqrLength() > 0, c.wall) << c.tilt << " degrees";
    if (c.wall) {
      EXPECT_LT(f.info->sinceWall, 0.05f);  // just touched
    }
  }
}

// Another fighter's body is ground to stand (and get up) on, but its side is no wall:
// fighters thrown up together would wall-jump off each other for ever.
TEST_F(Rules, AnotherFightersTopIsGroundButItsSideIsNoWall) {
  struct Case {
    Vec3 from;  // where the foot starts, from the other fighter's part
    bool ground;
  };
  for (Case c : {Case{{0, 0.21f, 0}, true}, Case{{0, 0, 0.21f}, false}}) {
    World w;
    w.physics().SetGravity({0, 0, 0});
    Foot other = MakeFoot(w, {0, 0, 0});
    other.body->isKinematic = true;
    other.body->gameObject().AddComponent<CharacterPart>();
    Foot f = MakeFoot(w, c.from);
    w.Step(kDt);
    f.body->SetVelocity(c.from * -5.0f);
    for (int i = 0; i < 3; ++i) w.Step(kDt);
    EXPECT_EQ(f.sensor->isGrounded, c.ground) << c.from.y;
    EXPECT_EQ(f.info->wallNormal.SqrLength(), 0) << c.from.y;
    EXPECT_GE(f.info->sinceWall, 0.05f) << c.from.y;
  }
}

TEST_F(Rules, AFootStaysGroundedOneStepAfterItsLastContact) {
  world.physics().SetGravity({0, 0, 0});
  Slab(world, 0);
  Foot f = MakeFoot(world, {0, 0.2f, 0});
  Steps(1);
  f.body->SetVelocity({0, -1, 0});
  Steps(3);
  ASSERT_TRUE(f.sensor->isGrounded);
  f.body->transform().SetPosition({0, 5, 0});  // lifted clear
  f.body->SetVelocity({});
  Steps(1);
  EXPECT_TRUE(f.sensor->isGrounded) << "one step of grace";
  Steps(1);
  EXPECT_FALSE(f.sensor->isGrounded);
}

struct StickmanRules : Rules {
  CharacterInformation* info = nullptr;
  void SetUp() override {
    Rules::SetUp();
    GameObject& floor = world.CreateObject("floor");
    floor.tag = "Ground";
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {4, 1, 60};
    GameObject* s = nullptr;
    {
      BuildScope scope(world);
      s = &BuildStickman(world, StickmanDef::Default());
    }
    s->SetLayerRecursively(gamelayers::kPlayer1);
    info = s->GetComponent<CharacterInformation>();
    Steps(1);
    info->Unfreeze();
    info->characterHealth->Respawn();
    Steps(30);
  }
  template <typename T>
  T* Get() { return info->GetComponent<T>(); }
};

TEST_F(StickmanRules, APlainMoveGoesTowardsScreenLeft) {
  Get<CharacterRotation>()->lookingRight = true;
  for (int i = 0; i < 20; ++i) {
    Get<CharacterMovement>()->Move(0);
    Steps(1);
  }
  EXPECT_FALSE(Get<CharacterRotation>()->lookingRight);
  EXPECT_GT(info->mainRig->velocity().z, 0.5f);
}

TEST_F(StickmanRules, AWallJumpPushesAwayAndUpAndForgetsTheWall) {
  auto* movement = Get<CharacterMovement>();
  info->wallNormal = {0, 0, 1};
  movement->Jump(false, false);
  const float j = movement->jumpForceMultiplier;
  ASSERT_GT(j, 0);
  ASSERT_FALSE(movement->rigidbodies.empty());
  for (Rigidbody* rb : movement->rigidbodies) {
    Vec3 dv = rb->pendingVelocityChange();
    EXPECT_NEAR(dv.z, j * 0.35f, 1e-3f);
    EXPECT_NEAR(dv.y, j * 0.85f, 1e-3f);
  }
  EXPECT_EQ(info->wallNormal.SqrLength(), 0);
  Steps(1);
  movement->Jump(false, false);  // no wall now: straight up at full strength
  for (Rigidbody* rb : movement->rigidbodies) {
    EXPECT_NEAR(rb->pendingVelocityChange().y, j, 1e-3f);
    EXPECT_NEAR(rb->pendingVelocityChange().z, 0, 1e-3f);
  }
}

TEST_F(StickmanRules, StandingPausesInNearlyFrozenTime) {
  auto* standing = Get<CharacterStanding>();
  for (Rigidbody* rb : info->rigidbodies) rb->transform().SetPosition(rb->position() + Vec3(0, 6, 0));
  Steps(20);  // airborne: the extra gravity builds up
  ASSERT_FALSE(info->isGrounded);
  float g = standing->gravity;
  EXPECT_GT(g, 0);
  world.time().SetTimeScale(0.05f);
  Steps(60);
  EXPECT_FLOAT_EQ(standing->gravity, g);
}

// Held still for a wave's countdown just after a respawn, the fighter's arms are put out
// from its body at once (the standing pull cannot move a held body); held still later (a
// world freeze mid-fight), they stay as they were.
TEST_F(StickmanRules, AFighterHeldRightAfterARespawnShowsTwoArmsAndOneHeldLaterIsLeftAlone) {
  auto* step = Get<CharacterStep>();
  auto handsApart = [&] { return std::fabs(step->leftHand->position().z - step->rightHand->position().z); };
  struct Case {
    bool justRespawned;
    bool posed;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    // Arms straight down together, as the template builds them.
    for (Rigidbody* hand : {step->leftHand, step->rightHand}) {
      hand->transform().SetPosition({0, hand->position().y, info->mainRig->position().z});
    }
    info->Freeze(false);
    if (c.justRespawned) info->characterHealth->Respawn();
    else info->characterHealth->sinceSpawn = 5;
    const float before = handsApart();
    Steps(1);
    EXPECT_EQ(handsApart() > before + 0.2f, c.posed) << (c.justRespawned ? "respawned" : "mid-fight");
    info->Unfreeze();
    Steps(30);
  }
}

// The stickman's own balance, run on demand.
struct BalanceOnDemand : CharacterBalance {
  void Run() { OnPhysicsStep(); }
};

TEST_F(StickmanRules, BalancePushesOneKneeSidewaysOnly) {
  auto* own = Get<CharacterBalance>();
  auto& b = info->gameObject().AddComponent<BalanceOnDemand>();
  b.info = own->info;
  b.leftKnee = own->leftKnee;
  b.rightKnee = own->rightKnee;
  b.leftLeg = own->leftLeg;
  b.rightLeg = own->rightLeg;
  b.balanceForce = 1;
  own->SetEnabled(false);
  ASSERT_TRUE(info->isGrounded);
  // Lean both legs forward, the left one more.
  b.leftLeg->transform().SetRotation(Quat::Euler(-25, 0, 0));
  b.rightLeg->transform().SetRotation(Quat::Euler(-10, 0, 0));
  Vec3 left0 = b.leftKnee->pendingVelocityChange(), right0 = b.rightKnee->pendingVelocityChange();
  b.Run();
  Vec3 dl = b.leftKnee->pendingVelocityChange() - left0, dr = b.rightKnee->pendingVelocityChange() - right0;
  EXPECT_EQ(dl.SqrLength(), 0) << "the knee under the more leaning leg stays";
  EXPECT_GT(std::fabs(dr.z), 0) << "the knee under the more upright leg is pushed";
  EXPECT_EQ(dr.y, 0);
}

}  // namespace
