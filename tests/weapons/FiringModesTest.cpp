// The firing modes in a stickman's hands: what a press, a hold and a release do, what the
// level changes, bursts, fans, the cooldowns, critical rolls, recoil, and what hits and
// freezes do to a weapon.
#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "stickman/AimHelper.h"
#include "weapons/FiringModes.h"
#include "weapons/LaserCannon.h"
#include "weapons/ProjectileFactory.h"
#include "weapons/RotateMuzzle.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

using weapons::FiringMode;

// Every test starts with one stickman on a floor, and he is the one being tracked, so Shots()
// leaves out whatever other stickmen fire.
class FiringModes : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    StaticBox({0, -0.5f, 0}, {2, 1, 40});
    holder = &Stickman({0, 0, 0});
    WeaponStats::Track(holder);
  }
  int Shots() const { return WeaponStats::Match().shots; }
  CharacterInformation* holder = nullptr;
};

TEST_F(FiringModes, ChargedWeaponFiresOncePerAcceptedPressThenTheNextPressDropsIt) {
  WeaponProperty& prop = Property(3, 0.1f);
  auto def = Def(FiringMode::ChargeSingleshot);
  def.chargeTime = 0.05f;
  auto& gun = Armed<ChargeSingleshotWeaponBase>(*holder, def, prop);
  Ref<WeaponBase> ref(&gun);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(gun.TryShoot(true)) << i;
    // The wait of 0.2 s outlasts the 0.05 s charge and the 0.1 s cooldown together, so each of the
    // three presses is accepted.
    RunSeconds(0.2f);
  }
  EXPECT_EQ(Shots(), 3);
  EXPECT_EQ(gun.currentAmmo, 0);
  EXPECT_EQ(WeaponStats::Match().weaponsEmptied, 1);
  // The press that finds no ammunition is refused, and it is this press, not the last shot, that
  // drops the weapon.
  EXPECT_FALSE(gun.TryShoot(true));
  EXPECT_FALSE(holder->characterFighting->hasWeapon());
  // Looks at 0.9 s and again at 1.1 s, on either side of the one second an empty weapon stays
  // after being dropped.
  RunSeconds(0.9f);
  EXPECT_TRUE(ref);
  RunSeconds(0.2f);
  EXPECT_FALSE(ref) << "an empty weapon is gone a second after it was dropped";
  EXPECT_EQ(Shots(), 3);
}

TEST_F(FiringModes, PressDuringAChargeSpendsAmmunitionWithoutASecondShot) {
  WeaponProperty& prop = Property(3, 0.02f);
  auto def = Def(FiringMode::ChargeSingleshot);
  def.chargeTime = 0.5f;
  auto& gun = Armed<ChargeSingleshotWeaponBase>(*holder, def, prop);
  EXPECT_TRUE(gun.TryShoot(true));
  RunSeconds(0.1f);
  // The 0.02 s cooldown is over but the 0.5 s charge is not. The press is refused and still costs
  // a unit, so the three rounds go to 2 and then 1, while a single shot leaves the muzzle.
  EXPECT_FALSE(gun.TryShoot(true));
  EXPECT_EQ(gun.currentAmmo, 1);
  RunSeconds(0.6f);
  EXPECT_EQ(Shots(), 1);
}

TEST_F(FiringModes, HeldAutomaticFiresEveryRoundThenDropsItselfAtTheNextDueTime) {
  WeaponProperty& prop = Property(4, 0.1f);
  auto& gun = Armed<RifleWeaponBase>(*holder, Def(FiringMode::Rifle), prop);
  EXPECT_TRUE(gun.TryShoot(true));
  int steps = 0;
  // The trigger is pressed once and stays held. The limit of 120 steps keeps a weapon that stops
  // firing from hanging the test.
  while (gun.currentAmmo > 0 && steps < 120) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(Shots(), 4);
  EXPECT_TRUE(holder->characterFighting->hasWeapon()) << "the last round does not drop it";
  Steps(1);
  EXPECT_TRUE(holder->characterFighting->hasWeapon()) << "it waits for its next due time";
  // Slightly longer than the 0.1 s cooldown, so the next due time has passed and the held trigger
  // finds the weapon empty.
  RunSeconds(0.12f);
  EXPECT_FALSE(holder->characterFighting->hasWeapon());
  EXPECT_EQ(Shots(), 4);
}

TEST_F(FiringModes, ReleasesNeverFireNorSpendAmmunition) {
  for (FiringMode mode : {FiringMode::Rifle, FiringMode::Singleshot, FiringMode::Burstshot, FiringMode::MultishotSpread,
                          FiringMode::DoubleShoot, FiringMode::ChargeSingleshot, FiringMode::LaserCannon}) {
    WeaponProperty& prop = Property(5, 0.05f);
    WeaponBase& gun = Armed(*holder, Def(mode), prop);
    for (int i = 0; i < 10; ++i) {
      gun.TryShoot(false);
      Steps(1);
    }
    EXPECT_EQ(gun.currentAmmo, 5) << weapons::FiringModeName(mode);
    EXPECT_EQ(LiveProjectiles(), 0) << weapons::FiringModeName(mode);
    // Empties the hand before the next mode's weapon is given out.
    holder->characterFighting->DropWeapon();
  }
}

TEST_F(FiringModes, LevelRaisesAmmunitionLowersRecoilAndAutomaticCooldownButNotDamage) {
  WeaponProperty& prop = Property(10, 0.1f);
  auto& low = Armed<RifleWeaponBase>(*holder, Def(FiringMode::Rifle), prop, 0);
  // The same seed is set before both damage rolls, so the critical roll comes out alike and any
  // difference would come from the level.
  Random::Global().Seed(3);
  const auto lowShot = low.GetDamageThisShot();
  // Recoil shows up as a pending velocity change on the body. Taking the difference leaves out
  // whatever was already waiting there.
  const Vec3 before = holder->mainRig->pendingVelocityChange();
  low.Recoil(1);
  const float lowKick = (holder->mainRig->pendingVelocityChange() - before).Length();
  EXPECT_EQ(low.currentAmmo, 10);
  low.TryShoot(true);
  RunSeconds(1.0f);
  const int lowShots = 10 - low.currentAmmo;

  auto& high = Armed<RifleWeaponBase>(*holder, Def(FiringMode::Rifle), prop, 4);
  // Each level adds one round: 10 at level 0 and 14 at level 4.
  EXPECT_EQ(high.currentAmmo, 14);
  EXPECT_EQ(high.maxAmmo, 14);
  Random::Global().Seed(3);
  const auto highShot = high.GetDamageThisShot();
  EXPECT_FLOAT_EQ(highShot.first, lowShot.first);
  EXPECT_GT(highShot.first, 0);
  const Vec3 before2 = holder->mainRig->pendingVelocityChange();
  high.Recoil(1);
  const float highKick = (holder->mainRig->pendingVelocityChange() - before2).Length();
  // Each level multiplies the kick by 0.85, so four levels leave about 0.52 of it.
  EXPECT_NEAR(highKick / lowKick, std::pow(0.85f, 4.0f), 1e-3f);
  high.SetLevel(10);
  high.TryShoot(true);
  RunSeconds(1.0f);
  // At level 10 the magazine holds 10 + 10 = 20 rounds, so 20 less what remains is the number
  // fired in the same one second.
  EXPECT_GT(20 - high.currentAmmo, lowShots) << "the automatic cooldown shrinks with the level";

  // The press-fired cooldown stays the same at any level.
  int accepted[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    // With 100 rounds, the 60 presses cannot run the weapon dry, so a refusal comes from the
    // charge or the cooldown and not from missing ammunition.
    WeaponProperty& p = Property(100, 0.1f);
    auto& gun = Armed<ChargeSingleshotWeaponBase>(*holder, Def(FiringMode::ChargeSingleshot), p, k == 0 ? 0 : 9);
    for (int i = 0; i < 60; ++i) {
      accepted[k] += gun.TryShoot(true);
      Steps(1);
    }
  }
  EXPECT_EQ(accepted[0], accepted[1]);
}

// A burst weapon that counts its kicks.
class CountingBurst : public BurstshotWeaponBase {
 public:
  int recoils = 0;
  // Counts and then passes the kick on, so the weapon still behaves like an ordinary burst weapon.
  void Recoil(float m) override {
    ++recoils;
    BurstshotWeaponBase::Recoil(m);
  }
};

TEST_F(FiringModes, BurstOfThreeCostsOneUnitFiresThreeAndKicksFourTimes) {
  WeaponProperty& prop = Property(5, 1.0f);
  CountingBurst* gun = nullptr;
  {
    // The weapon is put together by hand because it has to be a CountingBurst, and its parts and
    // fields are all set within the scope, before it is picked up.
    BuildScope scope(*w);
    GameObject& g = w->CreateObject("Burst");
    g.transform().SetPositionAndRotation(holder->mainRig->transform().position(), Quat::Euler(0, 90, 0));
    g.AddComponent<BoxCollider>().size = {0.5f, 0.14f, 0.1f};
    g.AddComponent<Rigidbody>().constraints = kFreezePositionX;
    gun = &g.AddComponent<CountingBurst>();
    gun->weaponProperty = &prop;
    GameObject& muzzle = w->CreateObject("Muzzle", &g.transform());
    muzzle.transform().SetLocalPosition({0.3f, 0, 0});
    // The quarter turn points the muzzle's forward along the weapon's own x axis, the side on
    // which it sits 0.3 out.
    muzzle.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    gun->muzzleTransform = &muzzle.transform();
    // A weapon without a muzzle effect logs that and fires nothing, so even this bare one needs
    // it.
    gun->muzzleFire = &muzzle.AddComponent<ParticleEffect>();
    gun->bulletPrefab = weapons::ProjectileTemplate(weapons::ProjectileDef{}, "test");
  }
  holder->characterFighting->PickupWeapon(gun, true);
  gun->TryShoot(true);
  Steps(1);
  // Let go after one step: the burst has to finish its three shots without the trigger. The 0.5 s
  // that follow are shorter than the 1 s cooldown, so no second burst can start.
  gun->TryShoot(false);
  RunSeconds(0.5f);
  EXPECT_EQ(gun->currentAmmo, 4);
  EXPECT_EQ(Shots(), 3);
  // One kick more than there are shots, so the kicks cannot be used to count rounds.
  EXPECT_EQ(gun->recoils, 4);
}

TEST_F(FiringModes, SpreadOfThreeAtTenDegreesFansOutAtMinus15Minus5AndPlus5) {
  WeaponProperty& prop = Property(5, 1.0f);
  auto& gun = Armed<MultishotSpreadWeaponBase>(*holder, Def(FiringMode::MultishotSpread), prop);
  Steps(10);
  // Calls Shoot directly, so neither the trigger nor the cooldown plays a part and the fan can be
  // examined before the bullets move.
  gun.Shoot();
  std::vector<Bullet*> shots;
  w->FindObjectsOfType<Bullet>(shots, true);
  ASSERT_EQ(shots.size(), 3u);
  std::vector<float> angles;
  const Vec3 fwd = gun.muzzleTransform->forward();
  for (Bullet* b : shots) angles.push_back(Vec3::SignedAngle(fwd, b->moveDirection, gun.muzzleTransform->right()));
  // The search promises no particular order, so the angles are sorted first. The fan starts at
  // -1.5 * 10 degrees and goes up by 10, which puts it 5 degrees off centre.
  std::sort(angles.begin(), angles.end());
  EXPECT_NEAR(angles[0], -15, 0.5f);
  EXPECT_NEAR(angles[1], -5, 0.5f);
  EXPECT_NEAR(angles[2], 5, 0.5f);
}

TEST_F(FiringModes, WeaponsNeverMoveFasterThanTen) {
  WeaponProperty& prop = Property();
  WeaponBase& loose = Weapon(Def(FiringMode::Rifle), prop, {0, 4, 3});
  WeaponBase& held = Armed(*holder, Def(FiringMode::Rifle), prop);
  Steps(1);
  // Speeds of about 40 and 42, far beyond the limit, must be cut down within one step, for a loose
  // weapon as well as a held one.
  loose.rigid->SetVelocity({0, 5, 40});
  held.rigid->SetVelocity({0, -30, 30});
  Steps(1);
  EXPECT_LE(loose.rigid->velocity().Length(), WeaponBase::kMaxSpeed + 0.2f);
  EXPECT_LE(held.rigid->velocity().Length(), WeaponBase::kMaxSpeed + 0.5f);
}

TEST_F(FiringModes, CriticalRollsResetTheCounterAndMultiplyTheDamage) {
  WeaponProperty& prop = Property();
  prop.damageMultiply = 1.5f;
  auto& gun = Armed(*holder, Def(FiringMode::Rifle), prop);
  CharacterParameter& p = *holder->characterParameter;
  const float base = p.GetDamage() * 1.5f;
  int crits = 0;
  for (int i = 0; i < 200; ++i) {
    // Read before the roll, because the roll itself changes the counter: back to 0 on a critical
    // hit, one higher otherwise.
    const int before = p.notCritShootCount;
    auto [damage, crit] = gun.GetDamageThisShot();
    if (crit) {
      ++crits;
      EXPECT_EQ(p.notCritShootCount, 0);
      EXPECT_FLOAT_EQ(damage, base * p.GetCriticalDamage());
    } else {
      EXPECT_EQ(p.notCritShootCount, before + 1);
      EXPECT_FLOAT_EQ(damage, base);
    }
  }
  // Over 200 rolls both outcomes have to turn up, otherwise one of the two branches above went
  // unchecked.
  EXPECT_GT(crits, 0);
  EXPECT_LT(crits, 200);
}

TEST_F(FiringModes, MissingPartsAreLoggedAndSkipped) {
  WeaponProperty& prop = Property();
  WeaponBase& loose = Weapon(Def(FiringMode::Rifle), prop, {0, 4, 3});
  {
    log::Capture cap;
    EXPECT_FALSE(loose.CheckCanCrit());
    EXPECT_TRUE(cap.Contains("[QX] TestWeapon | the weapon has no holder\nshooter == null ? true"));
    loose.ShootProjectile(loose.muzzleTransform, 0);  // no holder: silent
    loose.Recoil(1);
  }
  EXPECT_EQ(LiveProjectiles(), 0);
  WeaponBase& gun = Armed(*holder, Def(FiringMode::Rifle), prop);
  gun.muzzleFire = nullptr;
  {
    log::Capture cap;
    // With a holder but no muzzle effect, the call logs the missing part and makes no projectile,
    // as the count below confirms.
    gun.ShootProjectile(gun.muzzleTransform, 0);
    EXPECT_TRUE(cap.Contains("Muzzle Effect null: TestWeapon"));
    gun.equipSound = nullptr;
    gun.Equip();
    EXPECT_TRUE(cap.Contains("Equipped sound null: TestWeapon"));
  }
  EXPECT_EQ(LiveProjectiles(), 0);
}

TEST_F(FiringModes, HitsOnlyPushAWeaponAndItsHolder) {
  WeaponProperty& prop = Property();
  WeaponBase& gun = Armed(*holder, Def(FiringMode::Rifle), prop);
  Ref<WeaponBase> ref(&gun);
  DamageInformation hit(500, false, false, DamageSource::Bullet);
  // Goes through the interface that anything dealing damage uses. A weapon reports no health, so
  // even 500 damage must leave it in place and just the force counts.
  IDamageable& target = gun;
  EXPECT_EQ(target.GetMaxHp(), 0);
  // The hand may already have a change waiting, so the push is measured against this earlier
  // value.
  const Vec3 handBefore = holder->holderRig->pendingVelocityChange();
  target.Damage(hit, nullptr, nullptr, {0, 0, 600}, gun.transform().position());
  EXPECT_GT(gun.rigid->pendingVelocityChange().z, 0);
  EXPECT_GT((holder->holderRig->pendingVelocityChange() - handBefore).z, 0);
  RunSeconds(0.5f);
  EXPECT_TRUE(ref);
  gun.Freeze();
  EXPECT_TRUE(gun.rigid->isKinematic);
  // Set to something else on purpose, so the check below shows that Unfreeze itself puts the mode
  // back to Discrete.
  gun.rigid->collisionDetection = CollisionDetection::Continuous;
  gun.Unfreeze();
  EXPECT_FALSE(gun.rigid->isKinematic);
  EXPECT_EQ(gun.rigid->collisionDetection, CollisionDetection::Discrete);
}

TEST_F(FiringModes, MinigunBarrelSpinsOnlyWhileTheTriggerIsHeld) {
  WeaponProperty& prop = Property(100, 0.05f);
  auto def = Def(FiringMode::Rifle);
  def.barrel.enabled = true;
  def.barrel.sprite = "weapon_minigun_barrel";
  auto& gun = Armed<RifleWeaponBase>(*holder, def, prop);
  Transform* barrel = &gun.GetComponentInChildren<RotateMuzzle>()->transform();
  const Quat rest = barrel->localRotation();
  Steps(5);
  EXPECT_LT(Quat::Angle(rest, barrel->localRotation()), 0.01f);
  gun.TryShoot(true);
  Steps(5);
  // Taken before the release, so the last check shows that the barrel stops where it is instead of
  // running on or turning back.
  const Quat spun = barrel->localRotation();
  EXPECT_GT(Quat::Angle(rest, spun), 10);
  gun.TryShoot(false);
  Steps(5);
  EXPECT_LT(Quat::Angle(spun, barrel->localRotation()), 0.01f);
}

TEST_F(FiringModes, ReportCountsThePlayersPickupsThrowsAndShotsOnly) {
  WeaponProperty& prop = Property(10, 0.05f);
  CharacterInformation& other = Stickman({0, 0, 4}, gamelayers::kPlayer1 + 1);
  // This stickman is not tracked, so his pickup, shots and throw must all leave the report at
  // zero.
  auto& theirs = Armed<RifleWeaponBase>(other, Def(FiringMode::Rifle), prop);
  theirs.TryShoot(true);
  RunSeconds(0.3f);
  other.characterFighting->DropWeapon();
  Steps(1);
  EXPECT_EQ(WeaponStats::Match().shots, 0);
  EXPECT_EQ(WeaponStats::Match().weaponsPicked, 0);
  EXPECT_EQ(WeaponStats::Match().weaponsThrown, 0);

  Armed(*holder, Def(FiringMode::Rifle), prop);
  Steps(1);
  EXPECT_EQ(WeaponStats::Match().weaponsPicked, 0) << "a weapon handed out is not picked up";
  auto& mine = static_cast<RifleWeaponBase&>(Weapon(Def(FiringMode::Rifle), prop, holder->mainRig->transform().position()));
  // This step makes the difference: a weapon taken in the step it was made counts as handed out,
  // as the one above did, while one taken later counts as picked up.
  Steps(1);
  holder->characterFighting->PickupWeapon(&mine, true);  // as a touch does, a step after it was made
  mine.TryShoot(true);
  RunSeconds(0.3f);
  holder->characterFighting->DropWeapon();
  Steps(1);
  EXPECT_GT(WeaponStats::Match().shots, 2);
  EXPECT_EQ(WeaponStats::Match().weaponsPicked, 1);
  // One throw came from swapping the handed-out weapon for the new one, the other from the
  // DropWeapon call.
  EXPECT_EQ(WeaponStats::Match().weaponsThrown, 2) << "the handed-out one was thrown when the other was taken";
  WeaponStats::Reset();
  EXPECT_EQ(WeaponStats::Match().shots, 0);
}

}  // namespace
}  // namespace rb::test
