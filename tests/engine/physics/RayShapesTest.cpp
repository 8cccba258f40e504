// The closed-form ray casts against the physics engine's own convex cast, on every shape the
// game builds, placed, turned and scaled, with rays from all around.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/RayShapes.h"

namespace {

using rb::rayshapes::Outcome;

struct EngineHit {
  bool hit = false;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  int child = -1;
};

struct Closest : btCollisionWorld::RayResultCallback {
  EngineHit best;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = {true, static_cast<float>(r.m_hitFraction), n.normalized(),
            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};

EngineHit EngineCast(btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  object.setWorldTransform(pose);
  btTransform f, t;
  f.setIdentity();
  f.setOrigin(from);
  t.setIdentity();
  t.setOrigin(to);
  Closest cb;
  btCollisionWorld::rayTestSingle(f, t, &object, &shape, pose, cb);
  return cb.best;
}

struct Case {
  std::string name;
  std::shared_ptr<btCollisionShape> shape;
  std::vector<std::shared_ptr<btCollisionShape>> parts;  // a compound's children
};

std::vector<Case> Shapes() {
  std::vector<Case> cases;
  cases.push_back({"box", std::make_shared<btBoxShape>(btVector3(0.6f, 0.25f, 0.4f)), {}});
  auto thin = std::make_shared<btBoxShape>(btVector3(3.0f, 0.02f, 0.5f));
  thin->setMargin(0.01f);  // as the game does for thin boxes
  cases.push_back({"thin box", thin, {}});
  auto scaled = std::make_shared<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  scaled->setLocalScaling(btVector3(2.0f, 0.5f, 1.0f));
  cases.push_back({"scaled box", scaled, {}});
  cases.push_back({"sphere", std::make_shared<btSphereShape>(0.45f), {}});
  cases.push_back({"capsule y", std::make_shared<btCapsuleShape>(0.12f, 0.5f), {}});
  cases.push_back({"capsule x", std::make_shared<btCapsuleShapeX>(0.2f, 0.3f), {}});
  cases.push_back({"capsule z", std::make_shared<btCapsuleShapeZ>(0.08f, 0.9f), {}});
  auto compound = std::make_shared<btCompoundShape>(true, 2);
  auto blade = std::make_shared<btBoxShape>(btVector3(0.5f, 0.05f, 0.2f));
  auto grip = std::make_shared<btCapsuleShapeX>(0.06f, 0.3f);
  btTransform a(btQuaternion(btVector3(0, 0, 1), 0.4f), btVector3(0.4f, 0.1f, 0));
  btTransform b(btQuaternion::getIdentity(), btVector3(-0.55f, -0.1f, 0.05f));  // apart from the blade
  compound->addChildShape(a, blade.get());
  compound->addChildShape(b, grip.get());
  cases.push_back({"compound", compound, {blade, grip}});
  return cases;
}

btVector3 RandomIn(std::mt19937& g, float r) {
  std::uniform_real_distribution<float> u(-r, r);
  return {u(g), u(g), u(g)};
}

TEST(RayShapes, AgreeWithTheEnginesConvexCastOnEveryShape) {
  std::mt19937 g(7);
  for (Case& c : Shapes()) {
    int both = 0, disagree = 0, turned = 0;
    for (int i = 0; i < 1500; ++i) {
      btQuaternion turn(RandomIn(g, 1).normalized(), std::uniform_real_distribution<float>(-3, 3)(g));
      btTransform pose(turn, RandomIn(g, 2));
      // Rays from well outside towards a point near the shape, some stopping short.
      btVector3 target = pose.getOrigin() + RandomIn(g, 0.4f);
      btVector3 from = target + RandomIn(g, 1).normalized() * 4.0f;
      btVector3 to = from + (target - from) * std::uniform_real_distribution<float>(0.6f, 2.0f)(g);
      EngineHit want = EngineCast(*c.shape, pose, from, to);
      rb::rayshapes::Result got = rb::rayshapes::Cast(*c.shape, pose, from, to);
      ASSERT_NE(got.outcome, Outcome::Unsupported) << c.name;
      if (want.hit != (got.outcome == Outcome::Hit)) {
        ++disagree;  // a ray grazing an edge, where the engine's tolerance decides
        continue;
      }
      if (!want.hit) continue;
      if (got.child != want.child) {
        ++disagree;  // the engine stopped short beside the other child
        continue;
      }
      ++both;
      // The engine's iterative cast stops once within a centimetre of the surface (far
      // earlier along a ray that grazes it), and rounds a box's edges by its margin; the
      // closed form is exact. Measured across the surface, they agree to those amounts.
      const btVector3 dir = (to - from).normalized();
      const float across = (got.fraction - want.fraction) * (to - from).length() * std::fabs(got.normal.dot(dir));
      EXPECT_GT(across, -0.03f) << c.name << " ray " << i;
      EXPECT_LT(across, 0.02f) << c.name << " ray " << i;
      if (got.normal.dot(want.normal) < 0.95f) ++turned;  // stopped short beside an edge
      EXPECT_NEAR(got.normal.length(), 1.0f, 1e-4f);
      EXPECT_LT(got.normal.dot(to - from), 0.0f) << c.name << ": the normal faces the ray";
    }
    EXPECT_LE(turned, both / 10) << c.name;
    EXPECT_GT(both, 150) << c.name << ": too few rays hit to compare";
    EXPECT_LE(disagree, 30) << c.name;
  }
}

TEST(RayShapes, LeaveRaysFromInsideAndOtherShapesToTheEngine) {
  btBoxShape box(btVector3(1, 1, 1));
  btSphereShape sphere(1);
  btCapsuleShape capsule(0.2f, 1.0f);
  btCylinderShape cylinder(btVector3(1, 1, 1));
  btTransform at;
  at.setIdentity();
  const btVector3 inside(0.1f, 0.55f, 0.05f), away(5, 0.3f, 0);
  for (btCollisionShape* s : std::vector<btCollisionShape*>{&box, &sphere, &capsule}) {
    EXPECT_EQ(rb::rayshapes::Cast(*s, at, inside, away).outcome, Outcome::Unsupported) << s->getName();
    EXPECT_EQ(rb::rayshapes::Cast(*s, at, away, away + btVector3(0, 5, 0)).outcome, Outcome::Miss) << s->getName();
  }
  EXPECT_EQ(rb::rayshapes::Cast(cylinder, at, away, -away).outcome, Outcome::Unsupported);
  // A hit beyond the nearest one already found is no hit.
  EXPECT_EQ(rb::rayshapes::Cast(box, at, away, -away, 0.3f).outcome, Outcome::Miss);
  EXPECT_EQ(rb::rayshapes::Cast(box, at, away, -away, 0.5f).outcome, Outcome::Hit);
}

// In a world: the same nearest hit, and the same set of hits, as the engine's ray test,
// including shapes it must leave to the engine and objects the callback filters out.
TEST(RayShapes, WorldRayTestFindsWhatTheEnginesFinds) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::mt19937 g(11);
  for (int i = 0; i < 40; ++i) {
    switch (i % 4) {
      case 0: shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.6f, 0.2f))); break;
      case 1: shapes.push_back(std::make_unique<btSphereShape>(0.35f)); break;
      case 2: shapes.push_back(std::make_unique<btCapsuleShape>(0.1f, 0.6f)); break;
      default: shapes.push_back(std::make_unique<btCylinderShape>(btVector3(0.3f, 0.3f, 0.3f))); break;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    btVector3 at = RandomIn(g, 3);
    at.setZ(at.z() * 0.1f);
    o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), static_cast<float>(i)), at));
    world.addCollisionObject(o.get(), i % 5 == 0 ? 2 : 1, -1);
    objects.push_back(std::move(o));
  }
  world.updateAabbs();
  struct All : btCollisionWorld::AllHitsRayResultCallback {
    using AllHitsRayResultCallback::AllHitsRayResultCallback;
  };
  // Rays that graze a surface may go either way (the engine's cast has a centimetre's
  // tolerance): a few such rays are allowed to differ.
  int compared = 0, differ = 0;
  for (int i = 0; i < 300; ++i) {
    btVector3 from = RandomIn(g, 5), to = -from + RandomIn(g, 1);
    btCollisionWorld::ClosestRayResultCallback engine(from, to), ours(from, to);
    engine.m_collisionFilterMask = ours.m_collisionFilterMask = 1;  // group 2 filtered out
    world.rayTest(from, to, engine);
    rb::rayshapes::RayTest(world, from, to, ours);
    if (engine.hasHit() != ours.hasHit() || engine.m_collisionObject != ours.m_collisionObject) {
      ++differ;
      continue;
    }
    if (ours.hasHit()) {
      ++compared;
      ASSERT_NE(ours.m_collisionObject->getBroadphaseHandle()->m_collisionFilterGroup, 2) << "ray " << i;
      EXPECT_LT((engine.m_hitPointWorld - ours.m_hitPointWorld).length(), 0.2f) << "ray " << i;
      EXPECT_GT(engine.m_hitNormalWorld.dot(ours.m_hitNormalWorld), 0.5f) << "ray " << i;
    }
    All engineAll(from, to), oursAll(from, to);
    world.rayTest(from, to, engineAll);
    rb::rayshapes::RayTest(world, from, to, oursAll);
    if (engineAll.m_collisionObjects.size() != oursAll.m_collisionObjects.size()) ++differ;
  }
  EXPECT_LE(differ, 12);
  EXPECT_GT(compared, 60);
}

}  // namespace
