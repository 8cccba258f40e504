// The physics set-up that makes a fight cheaper: joints between bodies held in the play
// plane without the rows that cannot push them, and the sweep broadphase with its box.
#include <gtest/gtest.h>

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Worlds made inside its life take `tuning`.
struct TuningScope {
  PhysicsTuning kept = PhysicsTuning::Defaults();
  explicit TuningScope(const PhysicsTuning& tuning) { PhysicsTuning::Defaults() = tuning; }
  ~TuningScope() { PhysicsTuning::Defaults() = kept; }
};

int SolverRows(const Joint& j) {
  btTypedConstraint::btConstraintInfo1 info;
  j.native()->getInfo1(&info);
  return info.m_numConstraintRows;
}

// A limb of three capsules hanging from a kinematic shoulder, bent by gravity against its
// joints' limits after a sideways push, over a floor: the way a stickman's parts are joined.
struct Limb {
  World world;
  std::vector<Rigidbody*> parts;
  std::vector<CharacterJoint*> joints;

  explicit Limb(uint8_t constraints) {
    GameObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -3.5f, 0});
    floor.AddComponent<BoxCollider>().size = {2, 1, 20};
    Rigidbody* prev = nullptr;
    for (int i = 0; i < 4; ++i) {
      GameObject& g = world.CreateObject("part" + std::to_string(i));
      g.transform().SetPosition({0, -0.5f * static_cast<float>(i), 0});
      auto& cap = g.AddComponent<CapsuleCollider>();
      cap.radius = 0.08f;
      cap.height = 0.5f;
      auto& rb = g.AddComponent<Rigidbody>();
      rb.constraints = constraints;
      rb.isKinematic = i == 0;
      if (prev) {
        auto& j = g.AddComponent<CharacterJoint>();
        j.connectedBody = prev;
        j.anchor = {0, 0.25f, 0};
        j.axis = {1, 0, 0};
        j.lowTwistLimit.limit = -30;
        j.highTwistLimit.limit = 90;
        j.swing1Limit.limit = 0;  // as the stickman's limbs: no swing out of the plane
        j.swing2Limit.limit = 0;
        joints.push_back(&j);
      }
      parts.push_back(&rb);
      prev = &rb;
    }
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) {
      if (i < 20) parts.back()->AddForce({0, 0, 300});
      world.Step(kDt);
    }
  }
};

constexpr uint8_t kInPlane = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;

TEST(PlaneJoints, LeaveOutTheRowsThatCannotPushAndMoveTheSame) {
  PhysicsTuning every;
  every.skipOutOfPlaneRows = false;
  PhysicsTuning skipping;
  skipping.skipOutOfPlaneRows = true;
  auto run = [](const PhysicsTuning& t, std::vector<int>& rows) {
    TuningScope scope(t);
    Limb limb(kInPlane);
    limb.Run(1);
    for (CharacterJoint* j : limb.joints) rows.push_back(SolverRows(*j));
    limb.Run(179);
    std::vector<Vec3> at;
    for (Rigidbody* p : limb.parts) at.push_back(p->transform().position());
    return at;
  };
  std::vector<int> rowsAll, rowsSkipped;
  const std::vector<Vec3> all = run(every, rowsAll), skipped = run(skipping, rowsSkipped);
  for (size_t i = 0; i < rowsAll.size(); ++i) {
    // The locked push along x and the locked swings go; the in-plane locks stay.
    EXPECT_EQ(rowsSkipped[i], rowsAll[i] - 3) << "joint " << i;
    EXPECT_GE(rowsSkipped[i], 2) << "joint " << i;
  }
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_LT((all[i] - skipped[i]).Length(), 1e-3f) << "part " << i;
  }
  // The limb did swing: the comparison is of a moving chain, not of one at rest.
  EXPECT_GT(std::fabs(all.back().z), 0.2f);
}

TEST(PlaneJoints, KeepEveryRowForBodiesThatCanLeaveThePlane) {
  PhysicsTuning skipping;
  skipping.skipOutOfPlaneRows = true;
  TuningScope scope(skipping);
  Limb free(0), held(kInPlane);
  free.Run(1);
  held.Run(1);
  EXPECT_EQ(SolverRows(*free.joints[0]), SolverRows(*held.joints[0]) + 3);
  // A body let out of the plane later gets its joints' rows back at the next step.
  for (Rigidbody* p : held.parts) p->constraints = 0;
  held.Run(1);
  EXPECT_EQ(SolverRows(*held.joints[0]), SolverRows(*free.joints[0]));
}

// Far outside the sweep's box (1000 m below the arena) things still land and are seen.
TEST(Broadphase, BodiesFarOutsideTheSweepsBoxStillCollideAndAreSeen) {
  for (bool sweep : {true, false}) {
    SCOPED_TRACE(sweep ? "sweep" : "tree");
    PhysicsTuning t;
    t.sweepBroadphase = sweep;
    TuningScope scope(t);
    World world;
    GameObject& floor = world.CreateObject("floor");
    floor.transform().SetPosition({0, -1000.5f, 700});
    floor.AddComponent<BoxCollider>().size = {2, 1, 4};
    GameObject& ball = world.CreateObject("ball");
    ball.transform().SetPosition({0, -999, 700});
    ball.AddComponent<SphereCollider>().radius = 0.25f;
    ball.AddComponent<Rigidbody>();
    for (int i = 0; i < 120; ++i) world.Step(kDt);
    EXPECT_NEAR(ball.transform().position().y, -999.75f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(world.physics().Raycast({0, -990, 700}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, ball.GetComponent<SphereCollider>());
  }
}

TEST(Broadphase, AFullSweepRefusesMoreObjectsWithOneLogLineAndGoesOn) {
  PhysicsTuning t;
  t.sweepBroadphase = true;
  TuningScope scope(t);
  World world;
  log::Capture cap;
  for (int i = 0; i < PhysicsWorld::kMaxObjects + 5; ++i) {
    GameObject& g = world.CreateObject("crumb");
    g.transform().SetPosition({0, static_cast<float>(i % 100), static_cast<float>(i / 100)});
    g.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};
  }
  GameObject& ball = world.CreateObject("late ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>();
  for (int i = 0; i < 3; ++i) world.Step(kDt);
  EXPECT_EQ(cap.Count("the most it can"), 1) << cap.Text();
}

}  // namespace
