// Blasts and explosives: who a blast spares, its push and damage by distance, crates that
// chain, fuses, the crate drops of a wave, and grenades.
#include <cmath>
#include <cstdint>
#include <vector>

#include "weapons/BombCrate.h"
#include "weapons/Explosion.h"
#include "weapons/ExplosiveFactory.h"
#include "weapons/FiringModes.h"
#include "weapons/Grenade.h"
#include "weapons/ProjectileFactory.h"
#include "weapons/TNTSpawnerController.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

class Explosives : public WeaponWorld {
 protected:
  // The blast spares nobody unless the caller sets an attacker or shooter. It acts in its first
  // physics step, so a test can still change its radii and its cause after this returns.
  Explosion& Blast(Vec3 at, float damage = 20, float percent = 0) {
    GameObject& g = w->CreateObject("Explosion");
    g.transform().SetPosition(at);
    auto& e = g.AddComponent<Explosion>();
    e.layers = weaponlayers::kHitMask;
    e.damage = damage;
    e.damageMaxHealthPercent = percent;
    return e;
  }
  int LiveBlasts() const {
    std::vector<Explosion*> all;
    w->FindObjectsOfType<Explosion>(all);
    return static_cast<int>(all.size());
  }
  // A crate is unfused unless asked. Its template is stored first and the instance made from
  // back() at once, as a later push_back may move the stored templates.
  BombCrate& Crate(Vec3 at, bool fused = false, float fuse = 3) {
    weapons::CrateDef d;
    d.fused = fused;
    d.explodeAfter = fuse;
    templates_.push_back(weapons::CrateTemplate(d));
    GameObject& g = w->Instantiate(templates_.back(), at, Quat::Identity());
    g.GetComponent<Rigidbody>()->isKinematic = true;  // keep them where they are put
    return *g.GetComponent<BombCrate>();
  }

 private:
  std::vector<Template> templates_;
};

TEST_F(Explosives, ABlastSparesTheWeaponAndStickmanThatCausedIt) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  CharacterInformation& cause = Stickman({0, 0, 0});
  CharacterInformation& bystander = Stickman({0, 0, 1.2f}, gamelayers::kPlayer1 + 1);
  WeaponProperty& prop = Property();
  WeaponBase& gun = Weapon(Def(weapons::FiringMode::Rifle), prop, {0, 0.3f, -0.5f});
  // Gives the stickmen and the weapon time to settle on the floor before the blast.
  RunSeconds(0.6f);
  Explosion& e = Blast({0, 1, 0.6f}, 30);
  // Both radii are widened so that the weapon and the causing stickman are well within reach, and
  // distance cannot be what spares them.
  e.knockBackRadius = 3;
  e.damageRadius = 2.5f;
  e.attacker = &cause;
  e.shooter = &gun;
  Steps(1);
  gun.rigid->SetVelocity({});
  const float causeHp = cause.characterHealth->currentHealth;
  Steps(1);
  EXPECT_EQ(cause.characterHealth->currentHealth, causeHp);
  EXPECT_LT(bystander.characterHealth->currentHealth, bystander.characterHealth->maxHealth);
  EXPECT_EQ(bystander.characterHealth->lastEnemyAttack.Get(), &cause) << "the cause is credited";
  EXPECT_LT(gun.rigid->velocity().Length(), 0.5f) << "the weapon that caused it is not pushed";
  EXPECT_EQ(WeaponStats::Match().explosions, 1);
}

TEST_F(Explosives, PushAndDamageFallOffWithDistance) {
  struct Case {
    float distance;
    bool pushed, damaged;
  };
  // damageRadius 1, knockBackRadius 2; the targets are small, so their closest point is
  // about their middle.
  for (Case c : {Case{0, true, true}, Case{0.5f, true, true}, Case{1.5f, true, false}, Case{2.5f, false, false}}) {
    // Called by hand to start every case in a new world, where no target or blast of the case
    // before can join in.
    SetUp();
    HitRecorder& t = Target({0, 1, c.distance}, {0.02f, 0.02f, 0.02f});
    t.maxHp = 200;
    Blast({0, 1, 0}, 20, 0.25f);
    Steps(2);
    // Pushes and damage are recorded separately: at 1.5 the target is inside the knock-back radius
    // of 2 but outside the damage radius of 1, so it is pushed and not hurt.
    EXPECT_EQ(t.impacts > 0, c.pushed) << c.distance;
    EXPECT_EQ(t.hits > 0, c.damaged) << c.distance;
    if (c.damaged) {
      EXPECT_EQ(t.records[0].damage, 70) << "20 + a quarter of 200";
      EXPECT_EQ(t.records[0].damageSource, DamageSource::Explosion);
    }
    if (c.pushed) {
      // The closest point is half the target's size, 0.01, nearer than its middle. At 0.5 the push
      // is 1000 * 2 / 0.49, about 4082; at 1.5 it is about 1342; the factor stops growing at 5. At
      // the very centre there is no direction to push in, so zero is expected, and the extra 1 in
      // the tolerance serves that case.
      const float expected = c.distance < 0.02f ? 0.0f : 1000 * std::min(2 / (c.distance - 0.01f), 5.0f);
      EXPECT_NEAR(t.forces[0].Length(), expected, expected * 0.02f + 1) << c.distance;
    }
  }
}

TEST_F(Explosives, ABlastActsOnceAndIsGoneSoonAfter) {
  HitRecorder& t = Target({0, 1, 0.5f}, {0.1f, 0.1f, 0.1f});
  // The Ref turns false once the blast is destroyed, so it can be asked afterwards where a plain
  // pointer would dangle.
  Ref<Explosion> ref(&Blast({0, 1, 0}));
  RunSeconds(0.15f);
  // Several physics steps have passed by now, so a single hit shows that the blast does not strike
  // again while it lingers.
  EXPECT_EQ(t.hits, 1);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(Explosives, CrateBlastsHurtEveryoneAndSetOffNeighboursOneByOne) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  CharacterInformation& man = Stickman({0, 0, 0});
  RunSeconds(0.6f);
  Ref<BombCrate> first(&Crate({0, 0.4f, 0.9f})), second(&Crate({0, 0.4f, 2.2f}));
  DamageInformation shot(10, false, false, DamageSource::Bullet);
  first->Damage(shot, &man, nullptr, {}, {});  // the man sets it off himself
  // Being marked for destruction is enough here, as the object itself may stay until the step
  // ends.
  EXPECT_FALSE(first.Get() && !first->IsDestroyRequested());
  EXPECT_TRUE(second);
  EXPECT_EQ(WeaponStats::Match().explosions, 0) << "a blast acts in its first physics step";
  const float max = man.characterHealth->maxHealth;
  Steps(1);
  // The man fired the shot but is not spared, as the crate's blast carries no attacker. He loses
  // 40 percent of his full health, cut to a whole number: 40 of 100.
  EXPECT_NEAR(man.characterHealth->currentHealth, max - std::trunc(0.4f * max), 1) << "its blast has no cause";
  EXPECT_EQ(WeaponStats::Match().explosions, 1);
  EXPECT_FALSE(second) << "the blast reached the neighbour";
  Steps(1);
  EXPECT_EQ(WeaponStats::Match().explosions, 2) << "whose own blast follows a step later";
}

TEST_F(Explosives, AFusedCrateGoesOffWithinTenPercentOfItsFuse) {
  for (int i = 0; i < 6; ++i) {
    SetUp();
    // A different fixed seed for each round tries several fuse lengths and still gives the same
    // run each time.
    Random::Global().Seed(100 + i);
    Ref<BombCrate> crate(&Crate({0, 1, 0}, true, 2));
    const double made = Now();
    while (crate && Now() - made < 3) Steps(1);
    // The wait gives up at 3 s, so a crate that does not go off fails the upper limit instead of
    // hanging the test. A fuse of 2 s allows 1.8 to 2.2, with a little added because time is
    // counted in whole steps.
    const double after = Now() - made;
    EXPECT_GE(after, 1.8 - 0.02) << i;
    EXPECT_LE(after, 2.2 + 0.04) << i;
  }
}

TEST_F(Explosives, AWaveDropsOnlyFusedOrOnlyUnfusedCratesOnItsSchedule) {
  // Waves of several draws, until both kinds of wave have been seen. Each crate is looked at
  // just after it falls, before a fuse can have blown it.
  bool sawFused = false, sawUnfused = false;
  for (uint64_t seed = 1; seed <= 12 && !(sawFused && sawUnfused); ++seed) {
    SetUp();
    Random::Global().Seed(seed);
    auto& spawner = w->CreateObject("TNT").AddComponent<TNTSpawnerController>();
    GameObject& a = w->CreateObject("min");
    GameObject& b = w->CreateObject("max");
    a.transform().SetPosition({0, 8, -5});
    b.transform().SetPosition({0, 8, 5});
    spawner.minSpawn = &a.transform();
    spawner.maxSpawn = &b.transform();
    // A rate of 0 must not start a wave and a rate of 1 must start one, so chance is left to
    // decide just the kind of wave.
    spawner.rate = 0;
    spawner.RandomSpawn();
    EXPECT_FALSE(spawner.start);
    spawner.rate = 1;
    spawner.RandomSpawn();
    EXPECT_TRUE(spawner.start);
    // Stops 0.1 s short of the first drop, so the next wait of 0.2 s ends 0.1 s after it; the
    // later looks come at 9.1 and 13.1 s.
    RunSeconds(4.9f);
    EXPECT_TRUE(spawner.createdBomb.empty());
    std::vector<bool> fuses;
    for (float wait : {0.2f, 4.0f, 4.0f}) {  // drops 5 s into the wave, then every 4 s
      RunSeconds(wait);
      // The list grows by one with each drop, so crates that have blown up in the meantime still
      // hold their place in it.
      ASSERT_EQ(spawner.createdBomb.size(), fuses.size() + 1) << "seed " << seed;
      BombCrate* newest = spawner.createdBomb.back().Get();
      ASSERT_NE(newest, nullptr) << "seed " << seed << ": the crate that just fell is there";
      EXPECT_LE(std::fabs(newest->transform().position().z), 5.0f) << "it fell from the drop line";
      fuses.push_back(newest->autoFuse);
    }
    // Each crate's fuse flag has to match the wave's one choice, so a mix within a wave fails.
    EXPECT_EQ(fuses, std::vector<bool>(fuses.size(), spawner.autoExplode)) << "seed " << seed;
    (spawner.autoExplode ? sawFused : sawUnfused) = true;
    spawner.DestroyAllTNT();
    // Lets the requested destruction finish before the world is searched for crates.
    Steps(1);
    EXPECT_TRUE(spawner.createdBomb.empty());
    std::vector<BombCrate*> left;
    w->FindObjectsOfType<BombCrate>(left);
    EXPECT_TRUE(left.empty());
  }
  EXPECT_TRUE(sawFused && sawUnfused) << "both kinds of wave were drawn";
}

TEST_F(Explosives, AGrenadeGoesOffOnItsFuseCreditedToItsThrower) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  CharacterInformation& thrower = Stickman({0, 0, 0});
  CharacterInformation& victim = Stickman({0, 0, 2.2f}, gamelayers::kPlayer1 + 1);
  RunSeconds(0.6f);
  weapons::ProjectileDef d;
  d.kind = weapons::ProjectileKind::Grenade;
  d.speed = 4;
  d.gravity = true;
  d.radius = 0.08f;
  d.fuseTime = 0.5f;
  // The radius reaches back to the thrower as well: at about 3.6 units a second along z the
  // grenade is near 2.3 when the fuse ends, some 2.3 from him, so it is the credit and not
  // distance that spares him.
  d.explosion.damageRadius = 3;
  d.explosion.knockBackRadius = 3.5f;
  Template t = weapons::ProjectileTemplate(d, "test grenade");
  GameObject& g = w->Instantiate(t, {0, 1.2f, 0.5f}, Quat::LookRotation({0, 0.5f, 1}));
  auto& grenade = *g.GetComponent<Grenade>();
  grenade.SetBullet(40, false, nullptr, &thrower);
  Ref<Grenade> ref(&grenade);
  // At 0.4 s the 0.5 s fuse is still burning; the second wait ends at 0.7 s, after the blast.
  RunSeconds(0.4f);
  EXPECT_TRUE(ref);
  const float throwerHp = thrower.characterHealth->currentHealth;
  RunSeconds(0.3f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(WeaponStats::Match().explosions, 1);
  EXPECT_EQ(thrower.characterHealth->currentHealth, throwerHp);
  EXPECT_LT(victim.characterHealth->currentHealth, victim.characterHealth->maxHealth);
}

}  // namespace
}  // namespace rb::test
