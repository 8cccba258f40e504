/*
 * Drives a scene World through fixed 1/60 s steps and checks what its physics does to transforms,
 * velocities, contact callbacks and spatial queries. Tests build objects with colliders, bodies
 * and joints, step the world, then compare the outcome with hand-worked numbers inside a
 * tolerance. Forces and moved transforms are judged only after a further step, so the order of
 * push, step and check matters. Layer names and the layer collision matrix live outside any World,
 * so the fixture resets them around every test. Small logging components record the contact and
 * trigger callbacks as strings, so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

// Sixty steps make one second, so step counts below read as time: 30 is half a second, 120 is two
// seconds.
constexpr float kDt = 1.0f / 60.0f;

struct PhysicsFixture : ::testing::Test {
  World world;
  // Binds to a member of `world`, so it must stay declared after it: members are initialised in
  // declaration order.
  PhysicsWorld& physics = world.physics();
  // The layer table is global and outlives each test's World. Without a reset on both sides, a
  // pair switched off in one test would stay off in the next.
  void SetUp() override { layers::ResetToDefaults(); }
  void TearDown() override { layers::ResetToDefaults(); }

  // The box is 1 thick and centred at y -0.5, so its top lies exactly at y 0. A ball of radius
  // 0.25 therefore rests with its centre at y 0.25, which the resting checks rely on. It covers x
  // from -5 to 5 and z from -20 to 20.
  GameObject& Ground(const std::string& name = "ground") {
    GameObject& g = world.CreateObject(name);
    g.transform().SetPosition({0, -0.5f, 0});
    auto& box = g.AddComponent<BoxCollider>();
    box.size = {10, 1, 40};
    return g;
  }
  Rigidbody& Ball(Vec3 at, float mass = 1, float radius = 0.25f, const std::string& name = "ball") {
    GameObject& g = world.CreateObject(name);
    g.transform().SetPosition(at);
    auto& s = g.AddComponent<SphereCollider>();
    s.radius = radius;
    auto& rb = g.AddComponent<Rigidbody>();
    rb.mass = mass;
    // No angular drag, so a spin measured after a step is what the torque or contact gave, with
    // nothing bled off.
    rb.angularDrag = 0;
    return rb;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  // Two balls ahead along +z, weightless: "near" at 2 on the default layer, "far" at 5 on
  // layer 8 ("Target").
  std::pair<Rigidbody*, Rigidbody*> NearAndFarTarget() {
    layers::SetName(8, "Target");
    physics.SetGravity({0, 0, 0});
    Rigidbody& near = Ball({0, 0, 2}, 1, 0.5f, "near");
    Rigidbody& far = Ball({0, 0, 5}, 1, 0.5f, "far");
    far.gameObject().SetLayer(8);
    // Steps once after the layer change, so callers query a world that has already run with both
    // balls in it. With gravity off they are still at z 2 and 5.
    Steps(1);
    return {&near, &far};
  }
};

}  // namespace

TEST_F(PhysicsFixture, ForceModesChangeVelocityAsDocumented) {
  physics.SetGravity({0, 0, 0});
  // Worked for mass 2 over 1/60 s: Force 120 gives 120 / 60 / 2 = 1, Acceleration 120 gives 2
  // because mass drops out, Impulse 4 gives 4 / 2 = 2, and VelocityChange 4 gives 4 whatever the
  // mass.
  struct Case { ForceMode mode; Vec3 push; float expectZ; };
  // mass 2, one step of 1/60 s
  const Case cases[] = {{ForceMode::Force, {0, 0, 120}, 120 * kDt / 2},
                        {ForceMode::Acceleration, {0, 0, 120}, 120 * kDt},
                        {ForceMode::Impulse, {0, 0, 4}, 2},
                        {ForceMode::VelocityChange, {0, 0, 4}, 4}};
  int i = 0;
  for (const auto& c : cases) {
    // Earlier balls stay in the world and keep moving, so each case starts 5 further along z, too
    // far for them to meet in these few steps.
    Rigidbody& rb = Ball({0, 0, static_cast<float>(i++) * 5}, 2.0f);
    rb.angularDrag = 0;
    Steps(1);
    rb.AddForce(c.push, c.mode);
    EXPECT_EQ(rb.velocity().z, 0);  // applied at the next step, not at once
    Steps(1);
    EXPECT_NEAR(rb.velocity().z, c.expectZ, 1e-3) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsFixture, TorqueAccelerationIgnoresInertiaAndSpinIsCapped) {
  physics.SetGravity({0, 0, 0});
  Rigidbody& rb = Ball({0, 0, 0}, 5.0f);
  rb.maxAngularVelocity = 20;
  Steps(1);
  // 60 rad/s² for 1/60 s is 1 rad/s. Neither the mass of 5 nor the sphere's inertia may enter into
  // it, as they would with a plain torque.
  rb.AddTorque({60, 0, 0}, ForceMode::Acceleration);
  Steps(1);
  EXPECT_NEAR(rb.angularVelocity().x, 1.0f, 1e-3);
  // Uncapped this would leave about 1001 rad/s; the length must come out as the limit of 20.
  rb.AddTorque({1000, 0, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb.angularVelocity().Length(), 20, 1e-3);
}

TEST_F(PhysicsFixture, DragSlowsAsVOverOnePlusDragDt) {
  physics.SetGravity({0, 0, 0});
  Rigidbody& rb = Ball({0, 0, 0});
  rb.drag = 3;
  Steps(1);
  rb.SetVelocity({0, 0, 10});
  Steps(1);
  // 10 / 1.05 is 9.524. Multiplying by 1 - drag * dt instead would give 9.5, which the tolerance
  // of 1e-3 tells apart.
  EXPECT_NEAR(rb.velocity().z, 10 / (1 + 3 * kDt), 1e-3);
}

TEST_F(PhysicsFixture, BodiesFallAndRestOnScenery) {
  Ground();
  Rigidbody& rb = Ball({0, 2, 0});
  // The ball has 1.75 to fall, about 0.6 s at 9.81 m/s², which leaves over a second to settle.
  Steps(120);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.03f);
  EXPECT_LT(rb.velocity().Length(), 0.1f);
  EXPECT_EQ(physics.nanEvents(), 0u);
}

TEST_F(PhysicsFixture, LayerMatrixDecidesWhoCollides) {
  layers::SetName(13, "Player1");
  // Only the pair 13 and 0 is switched off. The ground and the second ball stay on layer 0 and
  // still meet each other.
  layers::SetCollision(13, 0, false);
  GameObject& g = Ground();
  (void)g;
  Rigidbody& passes = Ball({0, 1, 0}, 1, 0.25f, "ghost");
  passes.gameObject().SetLayer(13);
  // Set 3 along z from the ghost so that the two balls cannot touch and each result depends on the
  // ground alone.
  Rigidbody& lands = Ball({0, 1, 3});
  Steps(60);
  EXPECT_LT(passes.transform().position().y, -1.0f);
  EXPECT_GT(lands.transform().position().y, 0.1f);
}

TEST_F(PhysicsFixture, LayerChangeEndsContactsAlreadyFound) {
  // Two bodies resting on each other, then moved to a layer that ignores itself (a
  // ragdoll built in one layer and handed to a player's): they must stop touching,
  // not keep pushing under the pair the broadphase found before.
  layers::SetCollision(13, 13, false);
  Ground();
  Rigidbody& low = Ball({0, 0.25f, 0}, 1, 0.25f, "low");
  // The centres are 0.49 apart and the radii add up to 0.5, so the balls overlap slightly and are
  // in contact from the start.
  Rigidbody& high = Ball({0, 0.74f, 0}, 1, 0.25f, "high");
  Steps(30);
  EXPECT_GT(high.transform().position().y, 0.6f);
  high.gameObject().SetLayer(13);
  // Layer 13 ignores only itself here, so both balls still collide with the floor on layer 0. That
  // is why the upper one stops near y 0.25 instead of falling through.
  low.gameObject().SetLayer(13);
  Steps(30);
  EXPECT_LT(high.transform().position().y, 0.35f);  // sank into the other, onto the floor
  EXPECT_EQ(physics.contactPairCount(), 2);         // each ball with the floor only
}

TEST_F(PhysicsFixture, QueriesHonourLayerMasks) {
  auto [near, far] = NearAndFarTarget();
  LayerMask onlyTarget(1u << 8);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_EQ(&hit.collider->gameObject(), &near->gameObject());
  // The near ball's surface faces the origin at 2 - 0.5 = 1.5, which is also why the ray of length
  // 1 further down finds nothing.
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1, 0.01f);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, onlyTarget));
  EXPECT_EQ(&hit.collider->gameObject(), &far->gameObject());
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f));

  ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100, onlyTarget));
  // The distance is how far the sphere's centre travels before touching: 5 - 0.5 - 0.3 = 4.2.
  EXPECT_NEAR(hit.distance, 4.2f, 0.05f);

  std::vector<Collider*> found;
  // From z 3.5 the near ball's surface (2.5) and the far one's (4.5) are both 1 away, so a radius
  // of 1.1 reaches both and 0.9 neither. The same vector goes into every call, yet each expected
  // count is for that call alone.
  EXPECT_EQ(physics.OverlapSphere({0, 0, 3.5f}, 1.1f, found), 2);
  EXPECT_EQ(physics.OverlapSphere({0, 0, 3.5f}, 1.1f, found, onlyTarget), 1);
  EXPECT_EQ(physics.OverlapSphere({0, 0, 3.5f}, 0.9f, found), 0);
  EXPECT_EQ(physics.OverlapBox({0, 0, 2}, {0.1f, 0.1f, 0.1f}, Quat::Identity(), found), 1);
  // The second argument holds half extents: 0.9 along z spans 2.6 to 4.4 and misses both balls,
  // while 1.1 spans 2.4 to 4.6 and reaches both.
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 0.1f, 0.9f}, Quat::Identity(), found), 0);
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 1.6f, 0.1f}, Quat::Identity(), found), 0);
  // The same box as on the line before, turned 90 degrees about x so that its long side of 1.6
  // lies along z. It goes from no hits to two only if the query applies the rotation.
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 1.6f, 0.1f}, Quat::Euler(90, 0, 0), found), 2);
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 0.1f, 1.1f}, Quat::Identity(), found), 2);
}

TEST_F(PhysicsFixture, ClosestPointOfEachShape) {
  GameObject& g = world.CreateObject("shapes");
  g.transform().SetPosition({0, 1, 0});
  auto& box = g.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  // The box spans y 0 to 2, so a point above it maps to the top face, while a point inside comes
  // back unchanged. No step has run, so ClosestPoint has to work from the transform as just set.
  EXPECT_NEAR((box.ClosestPoint({0, 5, 0}) - Vec3(0, 2, 0)).Length(), 0, 1e-5);
  EXPECT_NEAR((box.ClosestPoint({0, 1.5f, 0}) - Vec3(0, 1.5f, 0)).Length(), 0, 1e-5);  // inside
  GameObject& c = world.CreateObject("capsule");
  auto& cap = c.AddComponent<CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = 3;
  // Height counts the round ends: 3 puts the tip at y 1.5, not at 1.5 plus the radius.
  EXPECT_NEAR((cap.ClosestPoint({0, 10, 0}) - Vec3(0, 1.5f, 0)).Length(), 0, 1e-5);
  EXPECT_NEAR((cap.ClosestPoint({0, 0, 4}) - Vec3(0, 0, 0.5f)).Length(), 0, 1e-5);
}

namespace {
// Lists the callbacks in order under the other object's name. Each new begin overwrites `impact`,
// and `firstNormal` too if it brings a contact point, so both describe the latest begin, not
// necessarily the first.
struct ContactLog : Component {
  std::vector<std::string> events;
  Vec3 firstNormal, impact;
  void OnCollisionBegin(const Collision& c) override {
    events.push_back("begin:" + c.gameObject->name);
    if (c.contactCount > 0) firstNormal = c.GetContact(0).normal;
    impact = c.relativeVelocity;
  }
  void OnCollisionStay(const Collision& c) override {
    // Stay can come every step, so a run of them for one object is folded into one entry and a
    // plain landing reads begin, stay. Stays that alternate between two objects would not fold.
    if (events.empty() || events.back() != "stay:" + c.gameObject->name) events.push_back("stay:" + c.gameObject->name);
  }
  void OnCollisionExit(const Collision& c) override { events.push_back("exit:" + c.gameObject->name); }
};
}  // namespace

TEST_F(PhysicsFixture, ContactsBeginStayAndExit) {
  Ground();
  Rigidbody& rb = Ball({0, 0.5f, 0});
  auto& log = rb.gameObject().AddComponent<ContactLog>();
  Steps(60);
  ASSERT_GE(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], "begin:ground");
  EXPECT_EQ(log.events[1], "stay:ground");
  EXPECT_NEAR(log.firstNormal.y, 1, 0.05f);  // points from the ground towards the ball
  // At 8 up for half a second the ball is well clear of the ground and still rising, so the last
  // entry must be the exit and not a second landing.
  rb.SetVelocity({0, 8, 0});
  Steps(30);
  EXPECT_EQ(log.events.back().substr(0, 5), "exit:");
}

TEST_F(PhysicsFixture, ContactsReportTheSpeedOfTheImpactNotTheSpeedAfterIt) {
  // A blow is judged by how fast it arrives: the contact must carry the speed the bodies
  // met at, although the solver stops the ball within the same step.
  physics.SetGravity({0, 0, 0});
  Ground();
  Rigidbody& rb = Ball({0, 0.6f, 0});
  auto& log = rb.gameObject().AddComponent<ContactLog>();
  Steps(1);
  // The gap under the ball is 0.6 - 0.25 = 0.35 and each step covers about 0.117, so it strikes
  // after about three of the ten steps.
  rb.SetVelocity({0, -7, 0});
  Steps(10);
  ASSERT_FALSE(log.events.empty());
  EXPECT_NEAR(log.impact.y, 7, 0.2f);  // the ground's velocity minus the ball's
  EXPECT_LT(std::fabs(rb.velocity().y), 3.0f);
}

TEST_F(PhysicsFixture, KinematicPlatformCarriesWhatRestsOnIt) {
  GameObject& p = world.CreateObject("platform");
  auto& box = p.AddComponent<BoxCollider>();
  box.size = {2, 0.2f, 4};
  auto& plat = p.AddComponent<Rigidbody>();
  plat.isKinematic = true;
  GameObject& crate = world.CreateObject("crate");
  crate.transform().SetPosition({0, 0.4f, 0});
  crate.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
  Rigidbody& rider = crate.AddComponent<Rigidbody>();
  // The platform's top is at y 0.1 and the crate rests at 0.35, so it first drops 0.05. Let it
  // settle before the platform moves, or there is no steady contact for friction to act through.
  Steps(30);
  for (int i = 0; i < 60; ++i) {
    // The target is one step's travel ahead, so it has to be set again before each step. The
    // kinematic body's velocity then reads 1 m/s, although nobody set a velocity.
    plat.MovePosition(plat.position() + Vec3(0, 0, 1.0f * kDt));
    world.Step(kDt);
  }
  EXPECT_NEAR(plat.velocity().z, 1.0f, 0.01f);
  EXPECT_GT(rider.transform().position().z, 0.6f);  // friction dragged it along
}

TEST_F(PhysicsFixture, TeleportAndKinematicSwitch) {
  Ground();
  Rigidbody& rb = Ball({0, 3, 0});
  Steps(10);
  // Moves a falling dynamic body through its transform. The next step must start from the new
  // place, not write the old simulated position back; one step of falling costs only a few
  // centimetres, hence the bound of 4.8.
  rb.transform().SetPosition({0, 5, 2});
  Steps(1);
  EXPECT_NEAR(rb.transform().position().z, 2, 1e-3);
  EXPECT_GT(rb.transform().position().y, 4.8f);
  rb.isKinematic = true;
  Steps(30);
  EXPECT_NEAR(rb.transform().position().y, 5, 0.1f);  // holds still
  // Back to dynamic, it must fall again: 4.75 down takes about a second, and two are given.
  rb.isKinematic = false;
  Steps(120);
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.05f);
}

TEST_F(PhysicsFixture, ScaledColliderIsRebuilt) {
  Ground();
  Rigidbody& rb = Ball({0, 0.3f, 0});
  Steps(60);
  // Doubling the scale makes the radius 0.5, so the ball is suddenly sunk 0.25 into the floor and
  // has to be pushed up until its centre is at 0.5. With the old shape it would stay at 0.25.
  rb.transform().SetLocalScale({2, 2, 2});
  Steps(60);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, CharacterJointHoldsItsTwistLimits) {
  physics.SetGravity({0, 0, 0});
  GameObject& a = world.CreateObject("upper");
  a.AddComponent<BoxCollider>().size = {0.2f, 1, 0.2f};
  auto& ra = a.AddComponent<Rigidbody>();
  ra.isKinematic = true;
  GameObject& b = world.CreateObject("lower");
  b.transform().SetPosition({0, -1, 0});
  b.AddComponent<BoxCollider>().size = {0.2f, 1, 0.2f};
  auto& rbody = b.AddComponent<Rigidbody>();
  rbody.angularDrag = 0;
  auto& j = b.AddComponent<CharacterJoint>();
  j.connectedBody = &ra;
  // In the lower part's own space; from its centre at y -1 this is world y -0.5, the bottom end of
  // the upper box.
  j.anchor = {0, 0.5f, 0};
  j.axis = {1, 0, 0};
  // The limits differ, -10 and 60, so a twist measured with the wrong sign would fail the checks
  // as well as one that is not limited.
  j.lowTwistLimit.limit = -10;
  j.highTwistLimit.limit = 60;
  j.swing1Limit.limit = 5;
  j.swing2Limit.limit = 5;
  Steps(2);
  // Spin the lower part hard one way, then the other: it stops at each limit.
  for (int i = 0; i < 60; ++i) {
    rbody.AddTorque({30, 0, 0}, ForceMode::Acceleration);
    world.Step(kDt);
  }
  // The upper part is kinematic and never turned, so the angle from world up to the lower part's
  // up, about x, is the twist itself.
  float angle = Vec3::SignedAngle(Vec3::Up(), b.transform().up(), Vec3::Right());
  EXPECT_NEAR(angle, 60, 6);
  for (int i = 0; i < 90; ++i) {
    rbody.AddTorque({-30, 0, 0}, ForceMode::Acceleration);
    world.Step(kDt);
  }
  angle = Vec3::SignedAngle(Vec3::Up(), b.transform().up(), Vec3::Right());
  EXPECT_NEAR(angle, -10, 6);
  // The anchor stays put.
  EXPECT_LT((j.WorldAnchor() - Vec3(0, -0.5f, 0)).Length(), 0.05f);
}

TEST_F(PhysicsFixture, ConfigurableJointLinearLockAndProjection) {
  physics.SetGravity({0, -9.81f, 0});
  GameObject& hand = world.CreateObject("hand");
  hand.AddComponent<SphereCollider>().radius = 0.1f;
  auto& h = hand.AddComponent<Rigidbody>();
  h.isKinematic = true;
  GameObject& gun = world.CreateObject("gun");
  gun.transform().SetPosition({0, 0, 0.5f});
  gun.AddComponent<BoxCollider>().size = {0.1f, 0.2f, 0.8f};
  auto& g = gun.AddComponent<Rigidbody>();
  auto& j = hand.AddComponent<ConfigurableJoint>();
  j.connectedBody = &g;
  // The anchor is at z 0.3 and the gun's centre at 0.5, so gravity has a 0.2 lever to swing it by.
  // Hanging straight down, the centre would be at y -0.2.
  j.anchor = {0, 0, 0.3f};
  j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
  j.projectPositionAndRotation = true;
  // Separation beyond this is to be closed by moving the bodies directly. The checks allow 0.06,
  // which is this distance plus 0.01 of slack.
  j.projectionDistance = 0.05f;
  Steps(120);
  // The gun hangs from the hand's point and swings freely about it.
  EXPECT_LT((j.WorldAnchor() - j.WorldConnectedAnchor()).Length(), 0.06f);
  EXPECT_LT(gun.transform().position().y, -0.05f);
  hand.transform().SetPosition({0, 3, 0});  // a jump the solver cannot follow in one step
  Steps(1);
  EXPECT_LT((j.WorldAnchor() - j.WorldConnectedAnchor()).Length(), 0.06f);
  // While held, the gun's centre could be no lower than about y 2.8. Ending below 1 after a second
  // therefore shows that the joint let go. `j` must not be used after this.
  world.Destroy(&j);
  Steps(60);
  EXPECT_LT(gun.transform().position().y, 1.0f);  // let go: it falls
}

TEST_F(PhysicsFixture, DisabledColliderStopsTouching) {
  Ground();
  Rigidbody& rb = Ball({0, 0.3f, 0});
  Steps(30);
  // The body stays dynamic and only its shape goes, so it falls through the floor, about 1.2 in
  // half a second.
  rb.GetComponent<SphereCollider>()->SetEnabled(false);
  Steps(30);
  EXPECT_LT(rb.transform().position().y, -0.5f);
}

TEST_F(PhysicsFixture, SameInputsGiveTheSameWorld) {
  // Builds a World of its own for each call, so nothing carries over from one run to the next. The
  // ground sits at the origin here, with its top at y 0.5, not at 0 as in Ground().
  auto run = [] {
    World w;
    GameObject& g = w.CreateObject("ground");
    g.AddComponent<BoxCollider>().size = {10, 1, 40};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      GameObject& b = w.CreateObject("b");
      b.transform().SetPosition({0, 1.0f + i * 0.6f, 0.1f * (i % 3)});
      // Tilts and offsets differ from box to box, so the stack tumbles with many contacts, where
      // any dependence on order or leftover state would soon show.
      b.transform().SetRotation(Quat::Euler(static_cast<float>(i * 13), 0, static_cast<float>(i * 7)));
      b.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
      bodies.push_back(&b.AddComponent<Rigidbody>());
    }
    for (int s = 0; s < 240; ++s) w.Step(kDt);
    std::vector<float> out;
    for (auto* b : bodies) {
      Vec3 p = b->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // Compares all 36 coordinates exactly, with no tolerance. A NaN would fail too, since it does
  // not equal itself.
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsFixture, SweepsAndBoxesHonourMasksToo) {
  auto [near, far] = NearAndFarTarget();
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100));
  EXPECT_EQ(hit.rigidbody, near);
  // 2 - 0.5 - 0.3 = 1.2, the centre's travel to the near ball, which unmasked must win over the
  // far one.
  EXPECT_NEAR(hit.distance, 1.2f, 0.05f);
  std::vector<Collider*> found;
  const LayerMask onlyTarget(1u << 8);
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 0.1f, 1.1f}, Quat::Identity(), found, onlyTarget), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->attachedRigidbody(), far);
  // The box reaches both balls, so zero can only come from the empty mask.
  EXPECT_EQ(physics.OverlapBox({0, 0, 3.5f}, {0.1f, 0.1f, 1.1f}, Quat::Identity(), found, LayerMask::Nothing()), 0);
}

// An off-centre push both moves and spins; a steady force adds up over the steps.
TEST_F(PhysicsFixture, PushesAtAPointAndSteadyForces) {
  physics.SetGravity({0, 0, 0});
  Rigidbody& ball = Ball({0, 0, 0}, 2.0f, 0.5f);
  Steps(1);
  // The point is 0.5 above the centre, so the push gives 4 / 2 = 2 m/s along z and an angular
  // impulse of 0.5 * 4 = 2 about +x.
  ball.AddForceAtPosition({0, 0, 4}, {0, 0.5f, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(ball.velocity().z, 2.0f, 1e-3f);
  EXPECT_GT(ball.angularVelocity().x, 0.5f) << "a push above the centre along +z turns it about +x";
  // Clears both velocities so that any spin seen next comes from the second push. The ball has
  // drifted since, which is why that push is aimed at its current position, not at the origin.
  ball.SetVelocity({});
  ball.SetAngularVelocity({});
  ball.AddForceAtPosition({0, 0, 4}, ball.transform().position(), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(ball.angularVelocity().Length(), 0.0f, 1e-4f) << "through the centre it only moves";

  Rigidbody& pushed = Ball({5, 0, 0}, 1.0f);
  auto& steady = pushed.gameObject().AddComponent<ConstantForce>();
  steady.force = {0, 0, 3};
  Steps(60);
  // 3 N on 1 kg for one second. Each step adds 0.05 m/s, so the tolerance allows for two steps'
  // worth.
  EXPECT_NEAR(pushed.velocity().z, 3.0f, 0.1f);
}

namespace {
struct TriggerLog : Component {
  std::vector<std::string> events;
  void OnTriggerBegin(Collider& other) override { events.push_back("begin:" + other.gameObject().name); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().name); }
};
}  // namespace

// A trigger lets a body through and reports it coming in and going out; a fixed joint keeps
// two bodies together as one.
TEST_F(PhysicsFixture, TriggersLetBodiesThroughAndFixedJointsHold) {
  physics.SetGravity({0, -9.81f, 0});
  GameObject& zone = world.CreateObject("zone");
  zone.transform().SetPosition({0, 0, 0});
  auto& box = zone.AddComponent<BoxCollider>();
  box.size = {2, 1, 2};
  box.isTrigger = true;
  auto& log = zone.AddComponent<TriggerLog>();
  Rigidbody& ball = Ball({0, 2, 0}, 1, 0.2f, "ball");
  // The ball touches the zone when its centre passes y 0.7 and leaves it at -0.7. It falls about
  // 11 in these 1.5 s, so both events have come.
  Steps(90);
  EXPECT_LT(ball.transform().position().y, -1.5f) << "it fell through";
  // Exactly two entries: coming in and going out are each reported once, not repeated while the
  // ball is inside.
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], "begin:ball");
  EXPECT_EQ(log.events[1], "exit:ball");

  // Gravity goes off so that the pair's motion comes from the push alone. The pair stands at x 10,
  // clear of the zone and the ball still falling at x 0.
  physics.SetGravity({0, 0, 0});
  Rigidbody& a = Ball({10, 0, 0}, 1, 0.2f, "a");
  Rigidbody& b = Ball({10, 0, 1}, 1, 0.2f, "b");
  a.gameObject().AddComponent<FixedJoint>().connectedBody = &b;
  Steps(1);
  // Only `a` is pushed. With equal masses the pair's centre takes half the speed, 1.5 m/s, and
  // rises 1.5 in a second. The push is at one end, so the pair also turns and `b` may be below
  // that height, hence the looser bound of 1.
  a.AddForce({0, 3, 0}, ForceMode::VelocityChange);
  Steps(60);
  EXPECT_GT(b.transform().position().y, 1.0f) << "the other body came along";
  EXPECT_NEAR(Vec3::Distance(a.transform().position(), b.transform().position()), 1.0f, 0.05f);
}
