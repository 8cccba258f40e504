// Projectiles in flight: what they hit and skip, that fast ones cannot pass through thin
// things between two physics steps, the area hit, the 2 second life, the flattening onto
// the play plane, the hit effect's turn, and the kinds that explode, bounce and speed up.
#include <cmath>

#include "arena/UnstablePlatform.h"
#include "weapons/BulletKinds.h"
#include "weapons/BulletManager.h"
#include "weapons/Explosion.h"
#include "weapons/FiringModes.h"
#include "weapons/ProjectileFactory.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

using weapons::ProjectileDef;
using weapons::ProjectileKind;

// Fire() turns a definition into a template, instantiates it facing the wanted direction and hands
// it damage, weapon and owner through SetBullet, after which the test steps the world and looks at
// the bullet, its targets or the hit effect. A returned bullet lives in the current world, so a
// test that calls SetUp() again must not use bullets or targets from before.
class Projectiles : public WeaponWorld {
 protected:
  // A projectile of `def` launched from `from` along `dir`.
  Bullet& Fire(const ProjectileDef& def, Vec3 from, Vec3 dir, WeaponBase* weapon = nullptr,
               CharacterInformation* owner = nullptr, float damage = 10) {
    // Each shot gets a template of its own, so a test can change its definition between shots
    // without affecting those already fired.
    templates_.push_back(weapons::ProjectileTemplate(def, "test"));
    GameObject& g = w->Instantiate(templates_.back(), from, Quat::LookRotation(dir));
    Bullet* b = g.GetComponent<Bullet>();
    b->SetBullet(damage, false, weapon, owner);
    return *b;
  }
  static ProjectileDef Plain(float speed = 100) {
    ProjectileDef d;
    // Speed is in units per second. At the default of 100 a bullet covers about 1.67 units per
    // 1/60 s step.
    d.speed = speed;
    d.force = 400;
    return d;
  }

 private:
  std::vector<Template> templates_;
};

TEST_F(Projectiles, PassThroughTheirFirerAndItsWeaponButStopOnScenery) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  CharacterInformation& holder = Stickman({0, 0, 0});
  WeaponProperty& prop = Property();
  WeaponBase& gun = Weapon(Def(weapons::FiringMode::Rifle), prop);
  holder.characterFighting->PickupWeapon(&gun, true);
  RunSeconds(0.6f);  // past the moment a fresh stickman cannot be hurt
  const float hp = holder.characterHealth->currentHealth;
  StaticBox({0, 1, 5}, {2, 4, 0.4f});
  // From behind the holder, straight through its body and its weapon.
  const Vec3 from(0, gun.transform().position().y, -1.0f);
  Bullet& b = Fire(Plain(), from, {0, 0, 1}, &gun, &holder);
  // Eight steps at 100 units per second allow about 13 units of travel, more than twice the 5.8 to
  // the wall's face at 5 - 0.2 = 4.8. The bullet has to stop by itself.
  Steps(8);
  EXPECT_TRUE(b.stop);
  EXPECT_NEAR(b.transform().position().z, 4.8f, 0.05f) << "it stops on the wall's face";
  EXPECT_EQ(holder.characterHealth->currentHealth, hp);
  EXPECT_NE(w->Find("HitEffect"), nullptr);
}

TEST_F(Projectiles, FastOnesCannotJumpOverThinThings) {
  struct Case {
    float speed;
    bool wall;
  };
  // At 600 units per second one step covers 10 units, so the 0.04 thick target at 8.3 lies wholly
  // inside a single step. In the last case the wall at 5 lies in that same step, and the nearer of
  // the two has to win.
  for (Case c : {Case{100, false}, Case{600, false}, Case{600, true}}) {
    SetUp();
    HitRecorder& thin = Target({0, 1, 8.3f}, {0.3f, 1, 0.04f});
    if (c.wall) StaticBox({0, 1, 5}, {1, 3, 0.04f});
    Bullet& b = Fire(Plain(c.speed), {0, 1, 0}, {0, 0, 1});
    RunSeconds(0.3f);
    EXPECT_TRUE(b.stop) << c.speed;
    EXPECT_EQ(thin.hits, c.wall ? 0 : 1) << c.speed << (c.wall ? " behind a wall" : "");
    EXPECT_LT(b.transform().position().z, c.wall ? 5.1f : 8.4f) << c.speed;
  }
}

TEST_F(Projectiles, TwoTargetsAtOnceOnlyTheFirstIsHitUnlessTheAreaReachesBoth) {
  HitRecorder& a = Target({0, 1, 3}, {0.3f, 1, 0.3f});
  // The front faces are at 2.85 and 2.9, only 0.05 apart, while a step at this speed covers 0.5
  // units. Both can be found in the same step, and just one may be hit.
  HitRecorder& b = Target({0, 1, 3.05f}, {0.3f, 1, 0.3f});
  Fire(Plain(30), {0, 1, 0}, {0, 0, 1});
  RunSeconds(0.3f);
  EXPECT_EQ(a.hits + b.hits, 1);

  // Starts over in a new world; the two targets above no longer exist after this.
  SetUp();
  ProjectileDef area = Plain(30);
  area.AOERadius = 0.6f;
  HitRecorder& direct = Target({0, 1, 3}, {0.3f, 1, 0.3f});
  HitRecorder& near = Target({0, 1, 3.3f}, {0.3f, 1, 0.3f});  // within reach of where the hit is found
  Fire(area, {0, 1, 0}, {0, 0, 1});
  RunSeconds(0.3f);
  // The target struck directly also lies inside the area, so it is damaged twice, the direct hit
  // first. The area hit pushes with a fifth of the force, 400 / 5 = 80.
  ASSERT_EQ(direct.hits, 2) << "the direct hit and the area hit";
  EXPECT_NEAR(direct.forces[0].Length(), 400, 1);
  EXPECT_NEAR(direct.forces[1].Length(), 80, 1);
  // Its front face is at 3.15, about 0.3 beyond the point of impact and within the 0.6 radius. It
  // receives the area hit only.
  EXPECT_EQ(near.hits, 1);
  EXPECT_EQ(direct.records[0].damageSource, DamageSource::Bullet);
  EXPECT_FALSE(direct.records[0].isHeadshot);
}

TEST_F(Projectiles, AfterTwoSecondsItStopsWhereItIsButStillTestsThatStep) {
  Bullet& b = Fire(Plain(1), {0, 1, 0}, {0, 0, 1});
  while (!(Now() + 1.0 / 60.0 > b.spawnTime + Bullet::kLifeTime)) Steps(1);
  // The loop above ends one step short of the lifetime, so the bullet still flies here and the
  // next step is the one that expires it.
  EXPECT_FALSE(b.stop);
  const Vec3 at = b.transform().position();
  EXPECT_NEAR(at.z, 2.0f, 0.05f);
  // Placed right on the bullet, so the final step has something to find even though the bullet
  // moves no further.
  HitRecorder& late = Target(at, {0.3f, 0.3f, 0.3f});
  Ref<Bullet> ref(&b);
  Steps(1);
  EXPECT_TRUE(b.stop);
  EXPECT_EQ(late.hits, 1);
  EXPECT_NEAR(b.transform().position().z, at.z, 0.05f);
  RunSeconds(1.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Projectiles, ASlantedShotIsFlattenedOntoThePlayPlane) {
  Bullet& b = Fire(Plain(50), {0.7f, 1, 0}, Vec3(0.6f, 0.3f, 0.8f).Normalized());
  EXPECT_EQ(b.transform().position().x, 0);
  // Exact zeros straight after Fire(), with no step run: the flattening happens at launch and not
  // during flight.
  EXPECT_EQ(b.moveDirection.x, 0);
  EXPECT_NEAR(b.moveDirection.Length(), 1, 1e-4f);
  // Dropping x and normalising again keeps the slope. From (0.6, 0.3, 0.8) the direction becomes
  // about (0, 0.351, 0.936), still 0.375 up per unit forward.
  EXPECT_NEAR(b.moveDirection.y / b.moveDirection.z, 0.3f / 0.8f, 1e-3f);
  Steps(5);
  EXPECT_NEAR(b.transform().position().x, 0, 1e-4f);
}

TEST_F(Projectiles, HitEffectFacesTheSurfaceOnlyWhenOneIsInReach) {
  StaticBox({0, 1, 3}, {1, 3, 0.2f});  // a wall facing -z
  ProjectileDef d = Plain(60);
  d.rotateHit = true;
  Fire(d, {0, 1, 0}, {0, 0, 1});
  RunSeconds(0.2f);
  GameObject* hit = w->Find("HitEffect");
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->transform().up().z, -1, 1e-3f) << "turned to the wall's normal";

  // The new world also removes the first effect, so the Find below cannot pick up the one already
  // turned to the wall.
  SetUp();
  Fire(d, {0, 1, 0}, {0, 0, 1});
  // Longer than the 2 s life: the bullet meets nothing and expires, and expiry leaves a hit effect
  // as well.
  RunSeconds(2.1f);
  hit = w->Find("HitEffect");
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->transform().up().y, 1, 1e-3f) << "nothing within 10 units: unrotated";
}

TEST_F(Projectiles, ExplosiveOneGoesOffExactlyOnceAndNeverHurtsItsFirer) {
  ProjectileDef d = Plain(20);
  d.kind = ProjectileKind::Explosive;
  d.explosion.damageRadius = 1.5f;
  d.explosion.knockBackRadius = 2;
  // The cast is valid only because the kind above is Explosive. Damage 33 is passed so that it can
  // be recognised on the blast.
  auto& b = static_cast<ExplosionBullet&>(Fire(d, {0, 1, 0}, {0, 0, 1}, nullptr, nullptr, 33));
  b.StopProjectile(nullptr);
  // The second call comes in the same step, while the bullet object still exists, and must not
  // create another blast.
  b.StopProjectile(nullptr);
  std::vector<Explosion*> blasts;
  w->FindObjectsOfType<Explosion>(blasts, true);
  ASSERT_EQ(blasts.size(), 1u);
  EXPECT_EQ(blasts[0]->damage, 33);
  EXPECT_EQ(blasts[0]->damageMaxHealthPercent, 0);
}

TEST_F(Projectiles, BouncingOneKeepsItsSpeedAndHitsByTouch) {
  StaticBox({0, -0.5f, 0}, {2, 1, 40});
  StaticBox({0, 2, 6}, {2, 6, 0.4f});
  ProjectileDef d = Plain(12);
  d.kind = ProjectileKind::Bounce;
  d.radius = 0.1f;
  d.bounciness = 1;
  // Longer than the 1.5 s of flight below, so the stop at the end must come from touching the
  // stickman and not from the life running out.
  d.lifeTime = 3;
  CharacterInformation& victim = Stickman({0, 0, -4}, gamelayers::kPlayer1 + 1);
  RunSeconds(0.6f);  // past the moment a fresh stickman cannot be hurt
  auto& b = static_cast<BounceBullet&>(Fire(d, {0, 1, 3}, {0, 0, 1}));
  // The ball needs about 2.7 / 12 = 0.23 s to reach the wall's face at 5.8, so after half a second
  // it is on its way back.
  RunSeconds(0.5f);
  EXPECT_FALSE(b.stop);
  EXPECT_LT(b.rigid->velocity().z, 0) << "it came back off the wall";
  EXPECT_NEAR(b.rigid->velocity().Length(), 12, 0.5f);
  RunSeconds(1.0f);
  EXPECT_TRUE(b.stop) << "touching a stickman is a hit";
  EXPECT_LT(victim.characterHealth->currentHealth, victim.characterHealth->maxHealth);
}

// A falling platform drops when any round strikes it: rounds that fly by sweeps and touch
// nothing, and bouncing ones that touch it physically.
TEST_F(Projectiles, ARoundThatStrikesAFallingPlatformMakesItFall) {
  for (ProjectileKind kind : {ProjectileKind::Bullet, ProjectileKind::Bounce}) {
    GameObject& g = w->CreateObject("falling");
    g.transform().SetPosition({0, 1, 4});
    g.tag = "Ground";
    g.AddComponent<BoxCollider>().size = {2, 3, 0.5f};
    g.AddComponent<Rigidbody>().constraints = kFreezePositionX | kFreezeRotation;
    auto& platform = g.AddComponent<UnstablePlatf>();
    Steps(1);
    ProjectileDef d = Plain(30);
    d.kind = kind;
    d.radius = 0.1f;
    Fire(d, {0, 1, 0}, {0, 0, 1});
    RunSeconds(1.2f);
    EXPECT_FALSE(platform.body->isKinematic) << static_cast<int>(kind);
    // Both kinds share one world, so the first platform has to be gone before the second is built
    // in the same place. The step lets the requested destruction take place.
    w->Destroy(&g);
    Steps(1);
  }
}

TEST_F(Projectiles, AcceleratingOneSpeedsUpToItsLimit) {
  ProjectileDef d = Plain(5);
  d.acceleration = 1.2f;
  d.maxVelocity = 30;
  Bullet& b = Fire(d, {0, 1, 0}, {0, 0, 1});
  Steps(2);
  const float early = b.rigid->velocity().Length();
  EXPECT_GT(early, 5.5f);
  RunSeconds(1.0f);
  // The tolerance is tight because the speed is held at maxVelocity once reached and does not
  // swing around it.
  EXPECT_NEAR(b.rigid->velocity().Length(), 30, 0.01f);
}

TEST_F(Projectiles, ManagerClearsOnlyTheProjectilesItWasGiven) {
  auto& manager = w->CreateObject("Bullets").AddComponent<BulletManager>();
  Bullet& listed = Fire(Plain(1), {0, 1, 0}, {0, 0, 1});
  Bullet& unlisted = Fire(Plain(1), {0, 2, 0}, {0, 0, 1});
  manager.AddToList(&listed);
  Ref<Bullet> a(&listed), b(&unlisted);
  manager.ClearAllBullet();
  Steps(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  // Clearing destroys the bullet but leaves its entry in the list, so the size still counts a dead
  // reference.
  EXPECT_EQ(manager.bullets.size(), 1u);
}

}  // namespace
}  // namespace rb::test
