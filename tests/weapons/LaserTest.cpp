// The laser cannon's beam and the aiming lines: the damage rate, who the beam spares, critical
// hits, where a miss ends, the release, the empty cannon, and the pointer.
#include <cmath>

#include "engine/runtime/Renderers.h"
#include "progression/UserData.h"
#include "stickman/AimHelper.h"
#include "weapons/LaserCannon.h"
#include "weapons/LaserPointer.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

using weapons::FiringMode;

// A fresh world from the base fixture plus a floor whose top lies at y = 0 and which runs from z =
// -20 to 20. Cannon() puts a settled cannon into a stickman's hands aiming along +z. From there a
// test either holds the trigger with TryShoot and steps the world, or sets the beam flag and calls
// Beam() itself to examine a single tick.
class Lasers : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    StaticBox({0, -0.5f, 0}, {2, 1, 40});
  }
  // The aim is set before the 0.8 s of steps, so those 48 steps are what carry the weapon to the
  // new direction. The property stays owned by the fixture, which keeps it alive as long as the
  // cannon.
  LaserCannon& Cannon(CharacterInformation& holder, int ammo = 200, float cooldown = 0.32f, int level = 0) {
    WeaponProperty& prop = Property(ammo, cooldown);
    auto& c = Armed<LaserCannon>(holder, Def(FiringMode::LaserCannon), prop, level);
    holder.aimHelper->JoystickAim({-1, 0});  // along +z
    RunSeconds(0.8f);                        // settled in the hand
    return c;
  }
};

// At a cooldown of 0.32 s a tick falls due every 0.25 x 0.32 = 0.08 s, about 12.5 in a second. The
// bounds leave room because ticks can only land on 1/60 s steps.
TEST_F(Lasers, BeamDamagesFourTimesPerCooldownAtMostAndMoreOftenAtHigherLevels) {
  int hits[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    // Builds a new world for each level. Everything made in the previous pass is destroyed here,
    // so only the count copied into hits[] may be read after the loop.
    SetUp();
    CharacterInformation& holder = Stickman({0, 0, 0});
    // The beam spends one unit per physics step, about 60 in the second measured, so 500 units
    // keep the magazine from cutting the count short.
    LaserCannon& cannon = Cannon(holder, 500, 0.32f, k == 0 ? 0 : 8);
    HitRecorder& t = Target({0, 1.2f, 4}, {0.3f, 3, 0.3f});
    cannon.TryShoot(true);
    RunSeconds(1.0f);
    hits[k] = t.hits;
    EXPECT_EQ(t.lastAttacker, &holder);
    EXPECT_EQ(t.lastWeapon, &cannon);
    EXPECT_EQ(t.records.back().damageSource, DamageSource::Bullet);
  }
  EXPECT_LE(hits[0], 13);  // 1 s / (0.25 x 0.32 s), and the first tick
  EXPECT_GE(hits[0], 11);
  EXPECT_GT(hits[1], hits[0]);
}

TEST_F(Lasers, TheBeamNeverHurtsItsHolder) {
  CharacterInformation& holder = Stickman({0, 0, 0});
  LaserCannon& cannon = Cannon(holder);
  const float hp = holder.characterHealth->currentHealth;
  // Turned round to fire back through its own holder.
  const Vec3 p = cannon.transform().position();
  // No step may run between this move and Beam(), or the hand would pull the cannon back. With
  // this yaw it fires along -z from z = 1.2, towards the holder standing at z = 0.
  cannon.transform().SetPositionAndRotation({0, p.y, 1.2f}, Quat::Euler(0, 90, 0));
  cannon.beam = true;
  cannon.Beam();
  const Vec3 torso = holder.mainRig->transform().position();
  EXPECT_LT(std::fabs(cannon._beamEnd.z - torso.z), 0.6f) << "the beam stops on the holder";
  EXPECT_GT(cannon.lastTimeDealDamage, 0) << "the tick is spent";
  EXPECT_EQ(holder.characterHealth->currentHealth, hp);
}

TEST_F(Lasers, ACriticalRollCarriesTheFlagAndTheCriticalDamage) {
  UserData::SetCurrentPlayingLevel(100);
  CharacterInformation& holder = Stickman({0, 0, 0}, gamelayers::kPlayer1, false);
  LaserCannon& cannon = Cannon(holder);
  HitRecorder& t = Target({0, 1.2f, 4}, {0.3f, 3, 0.3f});
  holder.characterParameter->notCritShootCount = 1000;  // the chance has grown to certainty
  // Both figures are read before the shot, so the expected damage does not depend on anything the
  // shot changes. The critical value is a factor on the base, not an amount of its own.
  const float base = holder.characterParameter->GetDamage();
  const float crit = holder.characterParameter->GetCriticalDamage();
  cannon.TryShoot(true);
  // Steps singly and stops at the first hit, giving up after 30 steps (0.5 s), so the first record
  // is the tick rolled with the raised counter.
  for (int i = 0; i < 30 && t.hits == 0; ++i) Steps(1);
  ASSERT_GE(t.hits, 1);
  EXPECT_TRUE(t.records[0].isCritical);
  EXPECT_NEAR(t.records[0].damage, base * crit, 1e-3f);
}

TEST_F(Lasers, AMissEndsFiftyUnitsAlongTheAimInThePlayPlane) {
  CharacterInformation& holder = Stickman({0, 0, 0});
  LaserCannon& cannon = Cannon(holder);
  holder.aimHelper->JoystickAim({-1, 0.6f});  // up and along +z, over everything
  RunSeconds(0.5f);
  cannon.beam = true;
  cannon.Beam();
  const Vec3 fwd = cannon.muzzleTransform->forward();
  // Dropping x shortens the vector, so it is normalised again before the range is applied. With a
  // forward of (0.1, 0.5, 0.86), skipping that would end the beam near 49.7 units instead of 50.
  const Vec3 flat = Vec3(0, fwd.y, fwd.z).Normalized();
  const Vec3 expected = cannon.muzzleTransform->position() + flat * LaserCannon::kRange;
  EXPECT_LT(Vec3::Distance(cannon._beamEnd, expected), 0.5f);
  EXPECT_NEAR(cannon._beamEnd.x, 0, 0.05f);
}

TEST_F(Lasers, ReleasingStopsTheBeamAtTheNextStepAndRestoresTheDamping) {
  CharacterInformation& holder = Stickman({0, 0, 0});
  LaserCannon& cannon = Cannon(holder, 100);
  // Taken before the trigger is pulled, because firing replaces the body's angular drag and the
  // release must bring back exactly this value.
  const float drag = cannon.baseAngularDrag;
  cannon.TryShoot(true);
  Steps(3);
  EXPECT_TRUE(cannon.beaming());
  EXPECT_TRUE(cannon.laserLine->visible);
  EXPECT_EQ(cannon.rigid->angularDrag, LaserCannon::kBeamAngularDrag);
  EXPECT_EQ(cannon.currentAmmo, 97) << "one unit per physics step";
  cannon.TryShoot(false);
  // The release takes effect in this step, and the step spends no ammunition: the count stays at
  // the 97 left by the three firing steps.
  Steps(1);
  EXPECT_FALSE(cannon.beaming());
  EXPECT_FALSE(cannon.laserLine->visible);
  EXPECT_EQ(cannon.rigid->angularDrag, drag);
  EXPECT_EQ(cannon.currentAmmo, 97);
}

TEST_F(Lasers, AnEmptyCannonIsDroppedAndGoneASecondLater) {
  CharacterInformation& holder = Stickman({0, 0, 0});
  LaserCannon& cannon = Cannon(holder, 6);
  // The cannon is destroyed before the test ends, so the plain reference cannot be asked about it
  // afterwards. The Ref turns false once the object is gone.
  Ref<WeaponBase> ref(&cannon);
  cannon.TryShoot(true);
  // Six units last exactly six steps. The cannon is still held at zero, and it is the seventh step
  // that finds it empty and drops it.
  Steps(6);
  EXPECT_EQ(cannon.currentAmmo, 0);
  EXPECT_TRUE(holder.characterFighting->hasWeapon());
  Steps(1);
  EXPECT_FALSE(holder.characterFighting->hasWeapon());
  EXPECT_FALSE(cannon.beaming());
  RunSeconds(1.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Lasers, PointerShowsOnlyInAHandAndStopsAtWhatItMeets) {
  CharacterInformation& holder = Stickman({0, 0, 0});
  WeaponProperty& prop = Property();
  auto def = Def(FiringMode::Rifle);
  def.pointer.enabled = true;
  def.pointer.origin = def.muzzle;
  def.pointer.maxDistance = 12;
  WeaponBase& gun = Weapon(def, prop, {0, 3, 0});
  ASSERT_NE(gun.laserPointer, nullptr);
  Steps(1);
  EXPECT_FALSE(gun.IsLaserEnable());
  holder.characterFighting->PickupWeapon(&gun, true);
  // Checked without a step in between: the pickup itself switches the pointer on, just as the drop
  // at the end switches it off.
  EXPECT_TRUE(gun.IsLaserEnable());
  holder.aimHelper->JoystickAim({-1, 0.25f});  // a little up, clear of the floor
  RunSeconds(0.8f);
  LaserPointer& pointer = *gun.laserPointer;
  const Vec3 from = pointer.origin->position();
  EXPECT_NEAR(Vec3::Distance(pointer._targetCoordinates, {0, from.y, from.z}), 12, 0.05f) << "nothing in the way";
  // The box is centred 3 units ahead and is 0.2 deep, so its near face is 2.9 units away. The
  // upward tilt of the aim accounts for part of the tolerance.
  StaticBox({0, 1, from.z + 3}, {1, 4, 0.2f});
  Steps(2);
  EXPECT_NEAR(pointer._targetCoordinates.z, from.z + 2.9f, 0.3f);
  EXPECT_EQ(pointer._lineRenderer->positions.back(), pointer._targetCoordinates);
  holder.characterFighting->DropWeapon();
  EXPECT_FALSE(gun.IsLaserEnable());
}

TEST_F(Lasers, AFreeStandingLaserEndsAtWhatItMeetsOrAtItsReach) {
  GameObject& g = w->CreateObject("Laser");
  g.transform().SetPositionAndRotation({0, 2, 0}, Quat::Euler(0, -90, 0));  // right axis along +z
  // A child of the laser object, yet the laser places it in world space every step, so its world
  // position is what shows where the beam ends.
  GameObject& end = w->CreateObject("End", &g.transform());
  auto& laser = g.AddComponent<Laser>();
  laser.startRaycastPoint = &g.transform();
  laser.endLaser = &end.transform();
  laser.laserbeam = &g.AddComponent<LineRenderer>();
  laser.maxLaserDistance = 6;
  Steps(1);
  EXPECT_NEAR(end.transform().position().z, 6, 1e-3f);
  StaticBox({0, 2, 4}, {1, 1, 0.2f});
  Steps(1);
  // The box's centre at 4 less half its depth of 0.2 gives 3.9, inside the reach of 6.
  EXPECT_NEAR(end.transform().position().z, 3.9f, 1e-3f);
  EXPECT_EQ(laser.laserbeam->positions.back(), end.transform().position());
}

}  // namespace
}  // namespace rb::test
