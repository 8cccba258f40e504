// Bare-handed fighting and holding weapons on a real stickman: how often it can punch,
// which limb strikes and how hard, when a limb's contact is a hit, walls stopping a punch,
// picking weapons up and letting them go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/Routine.h"
#include "stickman/AimHelper.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

// Reads a limb's pending velocity change in the physics step, once just before the punch
// routine and once just after it, so the difference is the punch's push alone.
class PushProbe : public Component {
 public:
  Rigidbody* limb = nullptr;
  Vec3 before, after;
  Routine Read(Vec3* into) {
    co_await NextPhysicsStep();
    *into = limb->pendingVelocityChange();
  }
};

struct Fighting : WeaponWorld {
  CharacterInformation* me = nullptr;
  CharacterFighting* f = nullptr;

  void SetUp() override {
    WeaponWorld::SetUp();
    StaticBox({0, -0.5f, 0}, {4, 1, 60});
    me = &Stickman({0, 0, 0});
    f = me->characterFighting;
    Steps(40);  // standing on the floor
  }
  std::vector<CharacterPunch*> Limbs() const { return {f->leftHandPunch, f->rightHandPunch, f->leftKneePunch}; }
  CharacterPunch* Punching() const {
    CharacterPunch* p = nullptr;
    for (CharacterPunch* l : Limbs()) {
      if (l->isSetPunch) {
        EXPECT_EQ(p, nullptr) << "two limbs punch at once";
        p = l;
      }
    }
    return p;
  }
  Vec3 Aim() const { return me->aimHelper->Value(); }
  // A limb held still out in front of the chest, where a ball can reach it alone; the
  // contact speed is then the ball's.
  Rigidbody* HoldOut(Rigidbody* limb, float up) {
    limb->isKinematic = true;
    limb->transform().SetPosition(f->torso->position() + Aim() * 0.6f + Vec3(0, up, 0));
    Steps(2);
    return limb;
  }
  void Release(Rigidbody* limb) {
    limb->isKinematic = false;
    Steps(60);
  }
  // A small weightless ball that records hits, sent at the limb along the aim, as in a punch
  // that is still within its first fifth of a second.
  HitRecorder& BallAt(Rigidbody* limb, float speed) {
    f->sincePunch = 0;
    const Vec3 at = limb->position();
    GameObject* g = nullptr;
    {
      BuildScope scope(*w);
      g = &w->CreateObject("ball");
      g->transform().SetPosition(at + Aim() * 0.3f);
      g->AddComponent<SphereCollider>().radius = 0.06f;
      g->AddComponent<Rigidbody>().useGravity = false;
    }
    g->GetComponent<Rigidbody>()->SetVelocity(Aim() * -speed);
    return g->AddComponent<HitRecorder>();
  }
};

TEST_F(Fighting, PressesCloserThanFourTenthsOfASecondPunchOnceAndReleasesNever) {
  int attacks = 0;
  f->onAttack.Add([&] { ++attacks; });
  f->Attack(false);
  EXPECT_EQ(attacks, 0);
  EXPECT_EQ(Punching(), nullptr);

  f->Attack(true);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(Punching(), f->rightHandPunch);
  Steps(23);  // 0.38 s
  f->Attack(true);
  f->Attack(false);
  EXPECT_EQ(attacks, 1) << "too soon after the last punch";
  EXPECT_TRUE(f->hitLeft) << "a refused press does not switch hands";
  Steps(2);  // 0.42 s
  f->Attack(false);
  EXPECT_EQ(attacks, 1) << "a release never punches";
  f->Attack(true);
  EXPECT_EQ(attacks, 2);
  EXPECT_EQ(Punching(), f->leftHandPunch);
}

TEST_F(Fighting, InTheAirTheKneeKicksThreeTimesAsHardAndOnTheGroundTheHandsTakeTurns) {
  struct Case {
    const char* name;
    float sinceGrounded, sinceJumped;
    CharacterPunch* CharacterFighting::*limb;
    float multiplier;
  };
  const Case cases[] = {
      {"standing", 0, 1, &CharacterFighting::rightHandPunch, 1.5f},
      {"just jumped", 0, 0.1f, &CharacterFighting::leftKneePunch, 3},
      {"falling", 0.5f, 1, &CharacterFighting::leftKneePunch, 3},
      {"standing again: kicks leave the hands' turn alone", 0, 1, &CharacterFighting::leftHandPunch, 1.5f},
      {"just on the ground and jumped long enough ago", 0.3f, 0.4f, &CharacterFighting::rightHandPunch, 1.5f},
  };
  f->punchCurve = Curve::Constant(1);
  const float dt = w->time().fixedDeltaTime();
  for (const Case& c : cases) {
    Steps(30);  // the last punch is over and the next may start
    CharacterPunch* limb = f->*c.limb;
    auto& probe = w->CreateObject("probe").AddComponent<PushProbe>();
    probe.limb = limb->gameObject().GetComponent<Rigidbody>();
    probe.StartRoutine(probe.Read(&probe.before));
    me->sinceGrounded = c.sinceGrounded;
    me->sinceJumped = c.sinceJumped;
    ASSERT_TRUE(f->DoPunch()) << c.name;
    probe.StartRoutine(probe.Read(&probe.after));
    EXPECT_EQ(Punching(), limb) << c.name;
    Steps(1);
    const Vec3 push = probe.after - probe.before;
    EXPECT_NEAR(push.Length() / (f->punchForce * dt * dt), c.multiplier, 1e-3f) << c.name;
    EXPECT_GT(Vec3::Dot(push, Aim()), 0.99f * push.Length()) << c.name << ": along the aim";
  }
}

TEST_F(Fighting, OnlyAFastContactOfAPunchingLimbHits) {
  // Contact speed, whether the hand is punching, and how long ago the punch began.
  struct Case { float speed; bool punching; float sincePunch; int hits; };
  for (Case c : {Case{4, true, 0, 0}, Case{6, true, 0, 1}, Case{6, false, 0, 0}, Case{6, true, 0.1f, 1},
                 Case{6, true, 0.3f, 0}}) {
    Rigidbody* hand = HoldOut(f->rightHand, 0.3f);
    f->rightHandPunch->isSetPunch = c.punching;
    HitRecorder& ball = BallAt(hand, c.speed);
    f->sincePunch = c.sincePunch;
    Steps(6);
    EXPECT_EQ(ball.hits, c.hits) << c.speed << (c.punching ? " punching " : " idle ") << c.sincePunch;
    f->rightHandPunch->isSetPunch = false;
    w->Destroy(&ball.gameObject());
    Release(hand);
  }
}

TEST_F(Fighting, ALimbHitsAtMostOncePerFifthOfASecond) {
  Rigidbody* right = HoldOut(f->rightHand, 0.3f);
  Rigidbody* left = HoldOut(f->leftHand, -0.1f);
  f->rightHandPunch->isSetPunch = f->leftHandPunch->isSetPunch = true;
  HitRecorder& first = BallAt(right, 8);
  Steps(4);
  ASSERT_EQ(first.hits, 1);
  w->Destroy(&first.gameObject());  // out of the next ball's way
  HitRecorder& soon = BallAt(right, 8);
  HitRecorder& otherHand = BallAt(left, 8);
  Steps(4);
  EXPECT_EQ(soon.hits, 0) << "the same hand 0.07 s later";
  EXPECT_EQ(otherHand.hits, 1) << "each limb keeps its own time";
  for (HitRecorder* b : {&soon, &otherHand}) w->Destroy(&b->gameObject());
  Steps(6);
  HitRecorder& later = BallAt(right, 8);
  Steps(4);
  EXPECT_EQ(later.hits, 1) << "the same hand 0.23 s later";
}

TEST_F(Fighting, AFistThatLandsSendsOnePunchAndAWallEndsThePunchAtOnce) {
  // Free air, a target to hit, and a wall, each a short way along the aim in front of the
  // hand. A punch lasts its 0.25 s unless scenery stops it.
  enum class Ahead { Nothing, Target, Wall };
  struct Case { Ahead ahead; int minSteps, maxSteps; };
  for (Case c : {Case{Ahead::Nothing, 15, 15}, Case{Ahead::Target, 15, 15}, Case{Ahead::Wall, 1, 10}}) {
    Steps(30);
    const Vec3 front = f->rightHand->position() + Aim() * 0.35f;
    HitRecorder* target = nullptr;
    GameObject* wall = nullptr;
    if (c.ahead == Ahead::Target) target = &Target(front, {0.3f, 1.5f, 0.3f});
    if (c.ahead == Ahead::Wall) wall = &StaticBox(front, {0.3f, 1.5f, 0.3f});
    const int landed = f->punchesLanded;
    ASSERT_TRUE(f->DoPunch());
    ASSERT_EQ(Punching(), f->rightHandPunch);
    int steps = 0;
    while (f->rightHandPunch->isSetPunch && steps < 30) {
      Steps(1);
      ++steps;
    }
    EXPECT_GE(steps, c.minSteps) << static_cast<int>(c.ahead);
    EXPECT_LE(steps, c.maxSteps) << static_cast<int>(c.ahead);
    if (target) {
      ASSERT_EQ(target->hits, 1);
      const DamageInformation& d = target->records[0];
      EXPECT_EQ(d.damageSource, DamageSource::Punch);
      EXPECT_FLOAT_EQ(d.damage, static_cast<float>(me->characterParameter->GetPunchDamage()));
      EXPECT_FALSE(d.isCritical);
      EXPECT_EQ(target->lastAttacker, me);
      EXPECT_EQ(target->lastWeapon, nullptr);
      EXPECT_EQ(f->punchesLanded, landed + 1);
      w->Destroy(&target->gameObject());
    }
    if (wall) {
      EXPECT_EQ(f->punchesLanded, landed);
      Steps(25 - steps);  // 0.42 s after the punch began
      EXPECT_FALSE(f->DoPunch()) << "the wall restarted the wait for the next punch";
      w->Destroy(wall);
    }
    f->hitLeft = false;  // the right hand again
  }
}

TEST_F(Fighting, AnArmedStickmanIgnoresWeaponsItTouchesButASpawnReplacesItsWeapon) {
  WeaponProperty& prop = Property();
  auto touchingWeapon = [&]() -> WeaponBase& {
    return Weapon(Def(weapons::FiringMode::Singleshot), prop, me->mainRig->position());
  };
  WeaponBase& touched = touchingWeapon();
  Steps(10);
  ASSERT_EQ(f->equippingWeapon.Get(), &touched) << "an unarmed stickman takes what it touches";

  WeaponBase& second = touchingWeapon();
  Steps(10);
  EXPECT_EQ(f->equippingWeapon.Get(), &touched);
  EXPECT_EQ(second.shooter.Get(), nullptr);
  f->PickupWeapon(&second, false);
  EXPECT_EQ(f->equippingWeapon.Get(), &touched) << "nor does a spawn that does not insist";

  std::vector<bool> changes;
  f->OnWeaponChange.Add([&](bool armed) { changes.push_back(armed); });
  f->PickupWeapon(&second, true);
  EXPECT_EQ(f->equippingWeapon.Get(), &second);
  EXPECT_EQ(second.shooter.Get(), me);
  EXPECT_EQ(touched.shooter.Get(), nullptr) << "the old weapon was let go first";
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  ASSERT_FALSE(second.cols.empty());
  for (Collider* col : second.cols) EXPECT_EQ(col->gameObject().layer(), f->torso->gameObject().layer());
}

TEST_F(Fighting, ALetGoWeaponGrowsAndKeepsOffItsHolderForASecond) {
  WeaponProperty& prop = Property();
  struct Case { const char* name; bool replaced; };
  for (Case c : {Case{"thrown", false}, Case{"replaced by a spawn", true}}) {
    WeaponBase& held = Armed(*me, Def(weapons::FiringMode::Singleshot), prop);
    ASSERT_FLOAT_EQ(held.transform().localScale().x, 1);
    const int holderLayer = f->torso->gameObject().layer();
    if (c.replaced) Armed(*me, Def(weapons::FiringMode::Singleshot), prop);
    else f->DropWeapon();
    EXPECT_NE(f->equippingWeapon.Get(), &held) << c.name;
    EXPECT_EQ(held.transform().localScale(), Vec3(1.25f, 1.25f, 1.25f)) << c.name;
    auto layers = [&] {
      std::vector<int> l;
      for (Collider* col : held.cols) l.push_back(col->gameObject().layer());
      return l;
    };
    ASSERT_FALSE(held.cols.empty());
    const std::vector<int> onHolder(held.cols.size(), holderLayer), free(held.cols.size(), gamelayers::kDefault);
    RunSeconds(0.9f);
    EXPECT_EQ(layers(), onHolder) << c.name << ": still passes through its holder";
    RunSeconds(0.2f);
    EXPECT_EQ(layers(), free) << c.name << ": anyone can touch it again";
    f->DropWeapon();
    RunSeconds(1.1f);
  }
}

// Taken up again within that second, the weapon stays on its new holder's layer: the late
// reset of its throw must not put it back where it would hit whoever holds it.
TEST_F(Fighting, AWeaponPickedUpAgainAtOnceKeepsItsHoldersLayer) {
  WeaponBase& held = Armed(*me, Def(weapons::FiringMode::Singleshot), Property());
  const int holderLayer = f->torso->gameObject().layer();
  f->DropWeapon();
  RunSeconds(0.3f);
  f->PickupWeapon(&held, true);
  ASSERT_EQ(f->equippingWeapon.Get(), &held);
  RunSeconds(1.0f);
  ASSERT_FALSE(held.cols.empty());
  for (Collider* col : held.cols) EXPECT_EQ(col->gameObject().layer(), holderLayer);
}

}  // namespace
}  // namespace rb::test
