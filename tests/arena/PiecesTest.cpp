// The moving and dangerous pieces, each in a small world: what they do to what touches
// them, how often, and how freezing and releasing them works.
#include <gtest/gtest.h>

#include "ArenaTestSupport.h"
#include "arena/ArenaUtil.h"
#include "arena/Chains.h"
#include "arena/Conveyor.h"
#include "arena/DynamicGround.h"
#include "arena/LaserTurret.h"
#include "arena/MovingPlatform.h"
#include "arena/Saw.h"
#include "arena/SpikeStrip.h"
#include "arena/Spring.h"
#include "arena/TouchDamage.h"
#include "arena/TrapHits.h"
#include "arena/UnstablePlatform.h"
#include "engine/physics/Joint.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"

namespace rb {
namespace {

using test::HitRecorder;

// Adds to the arena world what these tests share: a clean trap tally and a ready-made box. A test
// builds one piece by hand, steps the world for a given time, then reads positions, hit counts or
// flags. Expected values follow from the numbers set in the test, so changing a size, height or
// duration means working them out again.
class PiecesTest : public test::ArenaWorld {
 protected:
  void SetUp() override {
    ArenaWorld::SetUp();
    // The tally is reached through free functions, not through the world, so hits from an earlier
    // test would still count without this reset.
    arena::ResetTrapHits();
  }
  // A kind that has not hit yet has no entry in the map, so a missing key reads as 0 instead of
  // failing.
  int Tally(const char* kind) const {
    auto it = arena::TrapHits().find(kind);
    return it == arena::TrapHits().end() ? 0 : it->second;
  }
  // A dynamic box kept in the play plane.
  Rigidbody& Crate(Vec3 pos, Vec3 size = {1, 0.5f, 1}, float mass = 1) {
    GameObject& g = w->CreateObject("crate");
    g.transform().SetPosition(pos);
    g.AddComponent<BoxCollider>().size = size;
    auto& rb = g.AddComponent<Rigidbody>();
    rb.mass = mass;
    // With x and all turning frozen, the box can only rise, fall and slide along z, so y and z
    // readings describe its whole motion.
    rb.constraints = kFreezePositionX | kFreezeRotation;
    return rb;
  }
};

// ---------------------------------------------------------------- conveyor

TEST_F(PiecesTest, BeltCarriesWhatRestsOnItAtItsSpeedEitherWay) {
  // The signs multiply: speed 2 with direction 1 and selfDirection -1 gives 2 * 1 * -1 = -2 along
  // z.
  struct Case {
    int direction, selfDirection;
    float expectZ;
  } cases[] = {{1, 1, 2.0f}, {1, -1, -2.0f}, {-1, 1, -2.0f}};
  for (const Case& c : cases) {
    // gtest has already called SetUp once. It runs again for each case because the belts and
    // crates are all created at the same spot and would otherwise overlap.
    SetUp();
    GameObject& belt = w->CreateObject("belt");
    belt.AddComponent<BoxCollider>().size = {2, 0.5f, 20};
    auto& body = belt.AddComponent<Rigidbody>();
    body.isKinematic = true;
    auto& conv = belt.AddComponent<Conveyor>();
    conv.speed = 2;
    conv.selfDirection = c.selfDirection;
    // The belt's top is at y 0.25 and the crate is 0.5 high, so a centre at 0.5 puts it exactly on
    // the belt, with no fall to wait for.
    Rigidbody& crate = Crate({0, 0.5f, 0});
    RunSeconds(0.5f);
    EXPECT_NEAR(crate.velocity().z, 0, 0.05f);  // not started yet
    conv.StartConveyor(c.direction);
    RunSeconds(1.5f);
    EXPECT_NEAR(crate.velocity().z, c.expectZ, 0.15f) << c.direction << " " << c.selfDirection;
    EXPECT_NEAR(belt.transform().position().z, 0, 1e-3f) << "the belt itself stays put";
    conv.StopConveyor();
    RunSeconds(1.0f);
    EXPECT_NEAR(crate.velocity().z, 0, 0.1f);
  }
}

TEST_F(PiecesTest, ConveyorControllerRunsBothBeltsAndTheAnimation) {
  GameObject& g = w->CreateObject("conveyor");
  auto& ctl = g.AddComponent<ConveyorController>();
  ctl.direction = -1;
  auto& top = w->CreateObject("top", &g.transform()).AddComponent<Conveyor>();
  auto& bot = w->CreateObject("bot", &g.transform()).AddComponent<Conveyor>();
  auto& anim = g.AddComponent<ConveyorRenderer>();
  anim.speed = 4;  // a frame every 0.25 s
  std::vector<GameObject*> frames;
  GameObject** slots[6] = {&anim.bangchuyen1, &anim.bangchuyen2, &anim.bangchuyen3,
                           &anim.bangchuyen4, &anim.bangchuyen5, &anim.bangchuyen6};
  // Fills each slot and records the same object in the same order, so frames[i] is the frame that
  // currentValue i stands for.
  for (auto* s : slots) frames.push_back(*s = &w->CreateObject("frame", &g.transform()));
  Transform& gear = w->CreateObject("gear", &g.transform()).transform();
  anim.gear1 = &gear;
  ctl._conveyorTop = &top;
  ctl._coveyorBot = &bot;
  ctl._coveyorRenderer = &anim;
  Steps(1);
  // Releasing the controller is what starts all three parts and hands its own direction to both
  // belts; the test never touches them directly.
  ctl.Unfreeze();
  EXPECT_TRUE(top.isStart && bot.isStart && anim.isStart);
  EXPECT_EQ(top.direction, -1);
  EXPECT_EQ(bot.direction, -1);
  // Running backwards, frame 0 steps to 5, then 4.
  RunSeconds(0.3f);
  EXPECT_EQ(anim.currentValue, 5);
  // 0.57 s have now passed since the start. Steps fall at 0.25 and 0.5 s and the next is due at
  // 0.75 s, so exactly two have been made: 0 to 5, 5 to 4.
  RunSeconds(0.27f);
  EXPECT_EQ(anim.currentValue, 4);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(frames[i]->activeSelf(), i == 4);
  EXPECT_NE(gear.localRotation(), Quat::Identity());
  ctl.Freeze();
  EXPECT_FALSE(top.isStart || bot.isStart || anim.isStart);
  const Quat stopped = gear.localRotation();
  // Longer than two frame times, so an animation still running would have left frame 4.
  RunSeconds(0.6f);
  EXPECT_EQ(anim.currentValue, 4);
  EXPECT_EQ(gear.localRotation(), stopped);
}

// ---------------------------------------------------------------- moving platform

TEST_F(PiecesTest, MovingPlatformWaitsItsDelayThenRunsItsLegs) {
  GameObject& g = w->CreateObject("mover");
  g.transform().SetPosition({0, 1, 0});
  auto& d = g.AddComponent<MovingPlatform>();
  d.time = 2;
  d.delay = 1;
  // The target is a sibling of the moving body, not its child, so it stays in place while the
  // platform travels towards it.
  GameObject& target = w->CreateObject("target", &g.transform());
  target.transform().SetLocalPosition({0, 0, -4});
  GameObject& plat = w->CreateObject("platform", &g.transform());
  plat.AddComponent<BoxCollider>().size = {2, 0.4f, 4};
  auto& body = plat.AddComponent<Rigidbody>();
  body.isKinematic = true;
  d.mover = &body;
  d.target = &target.transform();
  Steps(1);
  d.StartMove();
  const float t0 = Now();
  // Steps the world until t seconds after the start, then reads z. Time only runs forward, so the
  // times must be asked for in rising order. The small margin keeps float rounding from adding an
  // extra step.
  auto at = [&](float t) {
    while (Now() - t0 < t - 1e-4f) Steps(1);
    return plat.transform().position().z;
  };
  // One leg covers 4 units in 2 s, so 2 units a second after the 1 s delay: at 2 s it has moved
  // for 1 s and stands at -2. It turns at 3 s and is back at 5 s. The -2 at 6 s shows that the
  // delay is not repeated between legs.
  struct Check {
    float t, z;
  } checks[] = {{0.5f, 0}, {1.0f, 0}, {2.0f, -2}, {3.0f, -4}, {4.0f, -2}, {5.0f, 0}, {6.0f, -2}};
  for (const Check& c : checks) EXPECT_NEAR(at(c.t), c.z, 0.05f) << "at " << c.t << " s";
  d.Freeze();
  const float held = plat.transform().position().z;
  RunSeconds(0.5f);
  EXPECT_NEAR(plat.transform().position().z, held, 1e-4f);
  // Released, it starts over from its own place.
  d.Unfreeze();
  // It was held near z -2, so reading 0 after a single step means it was put back at once and did
  // not travel there.
  Steps(1);
  EXPECT_NEAR(plat.transform().position().z, 0, 1e-4f);
}

TEST_F(PiecesTest, MovingPlatformCarriesAStandingBox) {
  GameObject& g = w->CreateObject("mover");
  auto& d = g.AddComponent<MovingPlatform>();
  d.time = 4;
  GameObject& target = w->CreateObject("target", &g.transform());
  target.transform().SetLocalPosition({0, 0, -4});
  GameObject& plat = w->CreateObject("platform", &g.transform());
  plat.AddComponent<BoxCollider>().size = {1, 0.4f, 6};
  auto& body = plat.AddComponent<Rigidbody>();
  body.isKinematic = true;
  d.mover = &body;
  d.target = &target.transform();
  Rigidbody& crate = Crate({0, 0.5f, 0});
  // The crate starts 0.05 above the platform's top (0.25 against 0.2). This wait lets it settle,
  // so that it is resting when the move begins.
  RunSeconds(0.5f);
  d.StartMove();
  // 4 units in 4 s is 1 unit a second, so the platform should be near -2 by now. The crate's own
  // limit of -1.5 rules out the case where both simply stayed at 0.
  RunSeconds(2.0f);
  // Carried along, still on the 6-long platform, not left behind.
  EXPECT_NEAR(crate.transform().position().z, plat.transform().position().z, 1.0f);
  EXPECT_LT(crate.transform().position().z, -1.5f);
}

// ---------------------------------------------------------------- spring

class SpringTest : public PiecesTest {
 protected:
  // The collider's centre at 0.3 and height of 0.6 put its bottom at y 0 and the pad's surface at
  // 0.6, the height at which the recorded hit is expected.
  Spring& MakeSpring(float force) {
    GameObject& g = w->CreateObject("spring");
    g.transform().SetPositionAndRotation({0, 0, 0}, arena::Flat(0));
    auto& box = g.AddComponent<BoxCollider>();
    box.size = {1, 0.6f, 4};
    box.center = {0, 0.3f, 0};
    auto& s = g.AddComponent<Spring>();
    s.force = force;
    return s;
  }
};

TEST_F(SpringTest, FiresAtMostOnceEveryHalfSecondAndNotWhileFrozen) {
  Spring& spring = MakeSpring(500);
  Rigidbody& crate = Crate({0, 0.9f, 0}, {0.6f, 0.4f, 1});
  auto& rec = crate.gameObject().AddComponent<HitRecorder>();
  // Puts the crate's underside at 0.7, 0.1 above the pad, and clears its speed, so every drop is
  // alike and lands well within the 0.2 s that follow.
  auto dropAgain = [&] {
    crate.transform().SetPosition({0, 0.9f, 0});
    crate.SetVelocity({});
  };
  RunSeconds(0.2f);
  ASSERT_EQ(rec.impacts, 1);
  EXPECT_NEAR(rec.lastForce.y, 500, 1e-3f);
  EXPECT_NEAR(rec.lastForce.z, 0, 1e-3f);
  EXPECT_NEAR(rec.lastPoint.y, 0.6f, 0.05f);  // on the pad
  dropAgain();
  RunSeconds(0.2f);  // lands again within half a second
  EXPECT_EQ(rec.impacts, 1);
  // With this wait the next drop starts 0.8 s into the test. The first hit came within the first
  // 0.2 s, so the half second is over whatever the exact moment of landing.
  RunSeconds(0.4f);
  dropAgain();
  RunSeconds(0.2f);
  EXPECT_EQ(rec.impacts, 2);
  EXPECT_EQ(Tally("Spring"), 2);
  spring.Freeze();
  // Outlasts the half-second pause before dropping again, so the missing hit can only come from
  // the freeze.
  RunSeconds(0.6f);
  dropAgain();
  RunSeconds(0.2f);
  EXPECT_EQ(rec.impacts, 2);
  spring.Unfreeze();
  RunSeconds(0.6f);
  dropAgain();
  RunSeconds(0.2f);
  EXPECT_EQ(rec.impacts, 3);
}

TEST_F(SpringTest, ThrowsAStickmanFarHigherThanItJumps) {
  StaticBox({0, -0.5f, 0}, {4, 1, 40});
  MakeSpring(6400);
  CharacterInformation& st = Stickman({0, 0.7f, 0});
  const float standingHip = 1.6f;
  float peak = 0;
  for (int i = 0; i < 120; ++i) {
    Steps(1);
    // The hip rises and falls again during the run, so the highest value is kept step by step; a
    // reading at the end could miss the top of the flight.
    peak = std::max(peak, st.mainRig->transform().position().y);
  }
  EXPECT_GT(peak - standingHip, 2.5f);  // a jump rises about 1
}

// ---------------------------------------------------------------- falling platforms

class FallingTest : public PiecesTest {
 protected:
  // Builds a platform whose body starts out dynamic and adds the piece under test last. The piece
  // needs the Rigidbody to be there already: the first test reads p.body, and finds it kinematic,
  // before any step has run.
  template <typename T>
  T& Platform() {
    GameObject& g = w->CreateObject("falling");
    g.transform().SetPosition({0, 1, 0});
    g.tag = "Ground";
    g.AddComponent<BoxCollider>().size = {1, 0.3f, 3};
    auto& body = g.AddComponent<Rigidbody>();
    body.constraints = kFreezePositionX | kFreezeRotation;
    return g.AddComponent<T>();
  }
};

TEST_F(FallingTest, DropsOnceEightTenthsOfASecondAfterTheFirstTouch) {
  auto& p = Platform<UnstablePlatform>();
  EXPECT_TRUE(p.body->isKinematic);
  p.OnBulletHit();  // disarmed until released
  // Longer than the 0.8 s drop delay, so a hit that had counted would have dropped the platform by
  // now.
  RunSeconds(1.0f);
  EXPECT_TRUE(p.body->isKinematic);
  p.Unfreeze();
  p.OnBulletHit();
  RunSeconds(0.5f);
  p.OnBulletHit();  // a second touch schedules nothing new
  RunSeconds(0.25f);
  EXPECT_TRUE(p.body->isKinematic);
  // 0.85 s after the first touch but only 0.35 s after the second. Had the second touch restarted
  // the wait, the drop would come at 1.3 s and the next check would fail.
  RunSeconds(0.1f);
  EXPECT_FALSE(p.body->isKinematic);
  EXPECT_TRUE(p.hasDropped());
  RunSeconds(0.5f);
  EXPECT_LT(p.transform().position().y, 0.5f);
}

TEST_F(FallingTest, AStickmanLandingOnAReleasedPlatformDropsIt) {
  auto& p = Platform<UnstablePlatform>();
  StaticBox({0, -3, 0}, {4, 1, 40});
  Steps(1);
  p.Unfreeze();
  Stickman({0, 1.2f, 0});
  // No touch can be 0.8 s old yet, so the platform must still hold. By 1.1 s, any landing in the
  // first 0.3 s has run out its delay.
  RunSeconds(0.5f);
  EXPECT_TRUE(p.body->isKinematic);
  RunSeconds(0.6f);
  EXPECT_FALSE(p.body->isKinematic);
}

TEST_F(FallingTest, SelfArmingPlatformNeedsNoReleaseAndIgnoresPlainBoxes) {
  auto& p = Platform<UnstablePlatf>();
  Crate({0, 1.5f, 0}, {0.5f, 0.5f, 1});  // lands on it, but is no fighter
  // The box has only 0.1 to fall, so it has rested on the platform for well over 0.8 s when this
  // ends. A platform still held shows that the box never started the delay.
  RunSeconds(1.5f);
  EXPECT_TRUE(p.body->isKinematic);
  p.OnBulletHit();
  RunSeconds(0.85f);
  EXPECT_FALSE(p.body->isKinematic);
}

// ---------------------------------------------------------------- loose block

TEST_F(PiecesTest, LooseBlockIsPushedInThePlaneCappedAndHeldWhileFrozen) {
  Rigidbody& body = Crate({0, 5, 0}, {1, 1, 1}, 2);
  // Without gravity, the only changes to the body's speed are those the test causes.
  body.useGravity = false;
  auto& block = body.gameObject().AddComponent<DynamicGround>();
  Steps(1);
  DamageInformation d(50, false, false, DamageSource::Bullet);
  block.Damage(d, nullptr, nullptr, {600, 120, -60}, body.transform().position());
  // Read before any step, while the push is still waiting to be applied. The force is divided by
  // 60 and by the mass of 2, so y gets 120 / 60 / 2 = 1 and z gets -0.5. The 600 along x is
  // dropped, which keeps the block in the play plane.
  const Vec3 dv = body.pendingVelocityChange();
  EXPECT_NEAR(dv.x, 0, 1e-5f);
  EXPECT_NEAR(dv.y, 120.0f / 60.0f / 2.0f, 1e-4f);
  EXPECT_NEAR(dv.z, -60.0f / 60.0f / 2.0f, 1e-4f);
  EXPECT_EQ(block.GetMaxHp(), 0);
  body.SetVelocity({0, 0, 30});
  // The cap is applied while stepping, not by SetVelocity, so the speed is read only after the
  // world has run.
  Steps(2);
  EXPECT_LE(body.velocity().Length(), DynamicGround::kMaxSpeed + 1e-3f);
  block.Freeze();
  EXPECT_TRUE(body.isKinematic);
  block.Unfreeze();
  EXPECT_FALSE(body.isKinematic);
  // This is the block's own setting, not the body's. It decides what Unfreeze restores: with it
  // set, the body stays kinematic after release.
  block.isKinematic = true;
  block.Freeze();
  block.Unfreeze();
  EXPECT_TRUE(body.isKinematic);
}

// ---------------------------------------------------------------- saw

TEST_F(PiecesTest, SawInSteadyContactCutsAtMostTenTimesASecond) {
  GameObject& g = w->CreateObject("saw");
  g.AddComponent<SphereCollider>().radius = 0.5f;
  auto& saw = g.AddComponent<Saw>();
  saw.damage = 7;
  saw.torqueHit = 400;
  GameObject& blade = w->CreateObject("blade", &g.transform());
  saw.rotator = &blade.transform();
  // A fixed body pressed into the blade from above: the contact never ends.
  Rigidbody& crate = Crate({0, 0.7f, 0}, {0.6f, 0.5f, 1});
  crate.constraints = kFreezePosition | kFreezeRotation;
  crate.useGravity = false;
  auto& rec = crate.gameObject().AddComponent<HitRecorder>();
  Steps(1);
  // The hit made on first contact is set aside, so the following second holds only repeats. At one
  // per 0.1 s that is at most 10; the lower bound of 8 leaves room for intervals that stretch to a
  // whole step.
  const int before = rec.hits;
  RunSeconds(1.0f);
  EXPECT_GE(rec.hits - before, 8);
  EXPECT_LE(rec.hits - before, 10);
  EXPECT_EQ(rec.lastDamage, 7);
  EXPECT_EQ(rec.lastSource, DamageSource::Trap);
  EXPECT_EQ(Tally("Saw"), rec.hits);
  EXPECT_NE(blade.transform().localRotation(), Quat::Identity());
  saw.Freeze();
  const int frozen = rec.hits;
  const Quat still = blade.transform().localRotation();
  RunSeconds(0.5f);
  EXPECT_EQ(rec.hits, frozen);
  EXPECT_EQ(blade.transform().localRotation(), still);
}

// Calls PushFor directly, with no physics. The push is the normal turned a quarter turn in the y-z
// plane, with its sign set by rotateSide and its length a quarter of torqueHit: 400 gives 100. A
// normal of length 2 gives the same 100, so only its direction counts, and a zero normal gives no
// push.
TEST_F(PiecesTest, SawFlingsAlongItsSpin) {
  Saw& saw = w->CreateObject("saw").AddComponent<Saw>();
  saw.torqueHit = 400;
  // The normal points from whoever touches towards the saw. On top of a counter-clockwise
  // blade the edge moves towards screen left (+z); clockwise towards screen right.
  saw.rotateSide = 1;
  EXPECT_LT(Vec3::Distance(saw.PushFor({0, -2, 0}), {0, 0, 100}), 1e-4f);
  saw.rotateSide = -1;
  EXPECT_LT(Vec3::Distance(saw.PushFor({0, -1, 0}), {0, 0, -100}), 1e-4f);
  saw.rotateSide = 1;
  // At the blade's right side (screen right is -z, so the normal points to +z) a
  // counter-clockwise edge moves up.
  EXPECT_LT(Vec3::Distance(saw.PushFor({0, 0, 1}), {0, 100, 0}), 1e-4f);
  EXPECT_EQ(saw.PushFor({0, 0, 0}), Vec3());
}

// ---------------------------------------------------------------- spikes

TEST_F(PiecesTest, SpikesHitEveryDamageableInTheirBoxOnEveryCheck) {
  // Three targets inside one strip show that a single check hits them all and does not stop at the
  // first one found.
  std::vector<HitRecorder*> parts;
  for (float z : {-1.0f, 0.0f, 1.0f}) {
    GameObject& p = StaticBox({0, 0.3f, z}, {0.3f, 0.3f, 0.3f});
    p.SetLayer(gamelayers::kPlayer1);
    auto& rec = p.AddComponent<HitRecorder>();
    rec.maxHp = 250;
    parts.push_back(&rec);
  }
  GameObject& other = StaticBox({0, 0.3f, 0.5f}, {0.2f, 0.2f, 0.2f});
  auto& ignored = other.AddComponent<HitRecorder>();  // on a layer the spikes do not see
  GameObject& outside = StaticBox({0, 0.3f, 3}, {0.2f, 0.2f, 0.2f});
  outside.SetLayer(gamelayers::kPlayer1);
  auto& far = outside.AddComponent<HitRecorder>();
  Steps(1);  // the targets are in the physics world before the first check
  GameObject& g = w->CreateObject("spikes");
  g.transform().SetPositionAndRotation({0, 0.25f, 0}, arena::Flat(0));
  // The sprite has to be in place before SpikeStrip is added, because the strip takes its box from
  // it: 3 by 0.5 from the sprite, and 10 deep. The size is checked below before any step has run.
  g.AddComponent<SpriteRenderer>().ownSprite = shapes::Rect({3, 0.5f}, Color::White());
  auto& sp = g.AddComponent<SpikeStrip>();
  sp.damage = 8;
  sp.force = 900;
  sp.m_LayerMask = LayerMask::FromNames({"Player1"});
  EXPECT_EQ(sp.size, Vec3(3, 0.5f, 10));
  Steps(1);
  for (HitRecorder* r : parts) {
    EXPECT_EQ(r->hits, 1);
    EXPECT_EQ(r->lastDamage, 10);  // trunc(8 + 1 % of 250)
    EXPECT_LT(Vec3::Distance(r->lastForce, {0, 900, 0}), 1e-3f);
  }
  RunSeconds(0.1f);
  for (HitRecorder* r : parts) EXPECT_EQ(r->hits, 2);
  EXPECT_EQ(ignored.hits, 0);
  EXPECT_EQ(far.hits, 0);
  // Three targets times two checks: the tally counts each target hit, not each check.
  EXPECT_EQ(Tally("SpikeStrip"), 6);
  sp.Freeze();
  RunSeconds(0.3f);
  EXPECT_EQ(parts[0]->hits, 2);
}

// ---------------------------------------------------------------- chains

TEST_F(PiecesTest, ChainsHangStillWhenFrozenAndSwingWhenReleased) {
  for (bool trigger : {false, true}) {
    // The trigger flag and the links are filled in after Chains has been added, yet the checks
    // below expect both to have been taken into account without a step. The scope ends with each
    // pass of the loop, when the chain is complete.
    BuildScope scope(*w);
    GameObject& g = w->CreateObject("chains");
    g.transform().SetPosition({0, 5, 0});
    auto& chains = g.AddComponent<Chains>();
    chains.trigger = trigger;
    Rigidbody* prev = nullptr;
    for (int i = 0; i < 3; ++i) {
      GameObject& l = w->CreateObject("link", &g.transform());
      // Link centres lie at y -0.25, -0.75 and -1.25, and each anchor is 0.25 higher, so the
      // joints sit at 0, -0.5 and -1. The first link has no body above it, so its connectedBody
      // stays null.
      l.transform().SetLocalPosition({0, -0.5f * i - 0.25f, 0.01f * i});
      l.AddComponent<BoxCollider>().size = {0.3f, 0.45f, 0.1f};
      auto& body = l.AddComponent<Rigidbody>();
      body.isKinematic = true;
      auto& j = l.AddComponent<ConfigurableJoint>();
      j.connectedBody = prev;
      j.anchor = {0, 0.25f, 0};
      j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
      chains._rigidbodies.push_back(&body);
      prev = &body;
    }
    (void)chains;
  }
  std::vector<Chains*> all;
  // The checks below rely on the chains coming back in the order they were made: first the one
  // with trigger off, which keeps its colliders, then the one with trigger on, whose colliders are
  // disabled.
  w->FindObjectsOfType(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->chains.size(), 3u);
  for (BoxCollider* b : all[0]->chains) EXPECT_TRUE(b->enabled());
  for (BoxCollider* b : all[1]->chains) EXPECT_FALSE(b->enabled());
  Chains& c = *all[0];
  c.Unfreeze();
  for (Rigidbody* rb : c._rigidbodies) EXPECT_FALSE(rb->isKinematic);
  // The last link starts at z 0.02, inside the 0.1 limit checked below, so passing that limit
  // takes real movement.
  c._rigidbodies.back()->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  RunSeconds(0.3f);
  EXPECT_GT(std::fabs(c._rigidbodies.back()->transform().position().z), 0.1f);
  c.Freeze();
  for (Rigidbody* rb : c._rigidbodies) EXPECT_TRUE(rb->isKinematic);
}

// ---------------------------------------------------------------- damaging surface

TEST_F(PiecesTest, DamagingSurfaceHurtsFightersOnlyAndCountsTouches) {
  GameObject& g = StaticBox({0, -0.5f, 0}, {6, 1, 40});
  auto& hot = g.AddComponent<TouchDamage>();
  hot.damage = 2;
  // The crate lands on the same surface, 2.5 units from the stickman, and its recorder can take
  // damage. No hits on it means that being damageable is not enough to be hurt here.
  Rigidbody& crate = Crate({0, 0.5f, 2.5f}, {0.5f, 0.5f, 0.5f});
  auto& rec = crate.gameObject().AddComponent<HitRecorder>();
  CharacterInformation& st = Stickman({0, 0.1f, 0});
  const float full = Hp(st);
  RunSeconds(1.0f);
  EXPECT_EQ(rec.hits, 0);
  EXPECT_LT(Hp(st), full - 20);  // two a step of standing on it, once the spawn grace is over
  const int touches = Tally("TouchDamage");
  EXPECT_GE(touches, 1);
  EXPECT_LT(touches, 20);  // touches, not steps
}

// ---------------------------------------------------------------- laser

class LaserTest : public PiecesTest {
 protected:
  // The muzzle hangs 0.5 below the turret, so a turret at y 6 starts its beam at 5.5. The spot
  // object is moved by the turret to the beam's end, which lets the tests read where the beam
  // stopped.
  LaserTurret& Turret(Vec3 pos) {
    GameObject& g = w->CreateObject("turret");
    g.transform().SetPositionAndRotation(pos, arena::Flat(0));  // fires along local -y: down
    GameObject& muzzle = w->CreateObject("muzzle", &g.transform());
    muzzle.transform().SetLocalPosition({0, -0.5f, 0});
    GameObject& spot = w->CreateObject("spot", &g.transform());
    auto& t = g.AddComponent<LaserTurret>();
    t.startRaycastPoint = &muzzle.transform();
    t.endLaser = &spot.transform();
    t.laserbeam = &g.AddComponent<LineRenderer>();
    return t;
  }
};

TEST_F(LaserTest, BurnsTheFirstThingOnTheBeamAndIsStoppedByAWall) {
  LaserTurret& t = Turret({0, 6, 0});
  GameObject& target = StaticBox({0, 0.5f, 0}, {1, 1, 1}, "Untagged");
  auto& rec = target.AddComponent<HitRecorder>();
  rec.maxHp = 200;
  // The wall spans y 2.8 to 3.2, between the muzzle and the target's top at 1. It has no recorder
  // and still stops the beam.
  GameObject& wall = StaticBox({0, 3, 0}, {1, 0.4f, 1});
  RunSeconds(0.5f);
  EXPECT_EQ(rec.hits, 0);  // not started
  EXPECT_FALSE(t.laserbeam->visible);
  t.Unfreeze();
  RunSeconds(0.5f);
  EXPECT_EQ(rec.hits, 0);
  EXPECT_TRUE(t.laserbeam->visible);
  EXPECT_NEAR(t.endLaser->position().y, 3.2f, 1e-3f);  // on the wall's top
  w->DestroyImmediate(&wall);
  Steps(1);
  EXPECT_NEAR(t.endLaser->position().y, 1.0f, 1e-3f);
  RunSeconds(1.0f);
  // About ten burns fit into the second just run; the range allows for step rounding and for the
  // single step made before it.
  EXPECT_GE(rec.hits, 8);
  EXPECT_LE(rec.hits, 11);
  // The damage is a base of 20 plus 5 % of the target's full health: 20 + 0.05 * 200 = 30. Both
  // figures are the turret's defaults, as the test sets neither.
  EXPECT_FLOAT_EQ(rec.lastDamage, 20 + 0.05f * 200);
  EXPECT_LT(Vec3::Distance(rec.lastForce, {0, -1000, 0}), 1e-2f);
  EXPECT_EQ(Tally("LaserTurret"), rec.hits);
  t.Freeze();
  const int frozen = rec.hits;
  RunSeconds(0.5f);
  EXPECT_EQ(rec.hits, frozen);
  EXPECT_FALSE(t.laserbeam->visible);
}

TEST_F(LaserTest, BeamIntoNothingEndsFiftyUnitsOut) {
  LaserTurret& t = Turret({0, 6, 0});
  t.Unfreeze();
  Steps(1);
  EXPECT_FALSE(t.hasHit());
  // The fifty units count from the turret itself at y 6, not from the muzzle at 5.5, so the beam
  // ends at -44.
  EXPECT_NEAR(t.endLaser->position().y, 6 - 50, 1e-3f);
}

}  // namespace
}  // namespace rb
