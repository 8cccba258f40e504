// A weapon's ownership, experience, levels, prices and ammunition.
#include <gtest/gtest.h>

#include <vector>

#include "ProgressionTestSupport.h"
#include "progression/UserData.h"
#include "progression/WeaponProperty.h"

namespace rb {
namespace {

// Exercises a weapon's stored level and experience, mostly on two weapons of the game manager: the
// starter, owned from the beginning, and a shotgun that is not. Damage and kills add experience to
// an owned weapon, and a total above the requirement raises the level and clears the total. A
// stored level of -1 means not owned. Prices, handling and ammunition are then derived from the
// level.
class WeaponPropertyTest : public test::ProgressionTest {
 protected:
  void TearDown() override {
    // The source is static and outlives a test. The one installed below captures a local by
    // reference, so leaving it in place would let a later test read a dead variable.
    WeaponProperty::SetRemoteAmmoMultiplySource({});
    test::ProgressionTest::TearDown();
  }
  WeaponProperty& shotgun() { return gm->GetWeaponPrefab(12)->property; }  // not owned on a fresh profile
  WeaponProperty& starter() { return gm->GetWeaponPrefab(10)->property; }  // damageMultiply 1.5
};

TEST_F(WeaponPropertyTest, LevelRequirementsAndUpgradePrices) {
  // 1000 x 1.7^L with the fraction cut off: level 5 gives 14198.57 and so 14198.
  const int exp[] = {1000, 1700, 2890, 4913, 8352, 14198, 24137, 41033, 69757};
  for (int l = 0; l < 9; ++l) EXPECT_EQ(starter().GetUpgradeExpRequire(l), exp[l]) << "level " << l;
  // 1.25^L x price, halves to even: 1000, 1250, 1563 (1562.5 -> 1562), 1953 (1953.125).
  const std::pair<int, int> price[] = {{0, 1000}, {1, 1250}, {2, 1562}, {3, 1953}};
  for (auto [l, want] : price) EXPECT_EQ(starter().GetPriceUpgrade(l), want) << "level " << l;
  EXPECT_FLOAT_EQ(starter().GetShootCooldown(1), 0.2f * 0.97f);
  // The cut of 15 % compounds: level 2 gives 10000 x 0.7225 = 7225, not 7000.
  EXPECT_FLOAT_EQ(starter().GetRecoil(2), 10000 * 0.85f * 0.85f);
  EXPECT_FLOAT_EQ(starter().GetDamageMultiply(1), 1.5f * 1.05f);
}

TEST_F(WeaponPropertyTest, UnownedWeaponGainsNothing) {
  shotgun().OnDealDamage(500);
  shotgun().OnGetKill();
  EXPECT_EQ(shotgun().PrefCurrentExp(), 0);
  // Not even a zero is written for a weapon that is not owned.
  EXPECT_FALSE(store().HasKey("Weapon12_EXP"));
}

TEST_F(WeaponPropertyTest, ExperienceFromDamageAndKillsLevelsUpPastTheRequirementOnly) {
  WeaponProperty& w = starter();
  ASSERT_EQ(w.PrefCurrentLevel(), 0);  // the starter weapon is owned after loading
  w.OnDealDamage(60);                  // 60 / 1.5 = 40 experience
  EXPECT_EQ(w.PrefCurrentExp(), 40);
  // A kill is worth 200 here: 40 + 200 = 240.
  w.OnGetKill();
  EXPECT_EQ(w.PrefCurrentExp(), 240);

  std::vector<int> levels;
  EventSubscription<WeaponProperty&> sub(w.onLevelChange, [&](WeaponProperty& p) { levels.push_back(p.PrefCurrentLevel()); });
  w.SetPrefCurrentExp(1000);  // exactly the requirement
  EXPECT_EQ(w.PrefCurrentLevel(), 0);
  w.SetPrefCurrentExp(1001);
  EXPECT_EQ(w.PrefCurrentLevel(), 1);
  EXPECT_EQ(w.PrefCurrentExp(), 0);  // the excess is lost
  EXPECT_EQ(levels, std::vector<int>{1});
  // The comma operator stores 850 first and then reads the progress. The weapon is at level 1 now,
  // which requires 1700, so 850 / 1700 = 0.5.
  EXPECT_FLOAT_EQ((w.SetPrefCurrentExp(850), w.PrefUnlockWeaponProgress()), 0.5f);
}

TEST_F(WeaponPropertyTest, LevelNineIsFinal) {
  WeaponProperty& w = starter();
  // Nine calls reach level 9; the other three must change nothing.
  for (int i = 0; i < 12; ++i) w.ForceUpgradeWeapon();
  EXPECT_EQ(w.PrefCurrentLevel(), 9);
  EXPECT_TRUE(w.PrefIsMaxLevel());
  // Below level 9 a total this large would be cleared by a level-up.
  w.SetPrefCurrentExp(1'000'000);  // experience still accumulates
  EXPECT_EQ(w.PrefCurrentLevel(), 9);
  EXPECT_EQ(w.PrefCurrentExp(), 1'000'000);
}

TEST_F(WeaponPropertyTest, UnlockNotifiesOnceAndNeverResetsAnOwnedWeapon) {
  std::vector<int> unlocked;
  EventSubscription<int> sub(UserData::onUnlockWeapon, [&](int id) { unlocked.push_back(id); });
  shotgun().PrefUnlockWeapon();
  EXPECT_EQ(shotgun().PrefCurrentLevel(), 0);
  shotgun().ForceUpgradeWeapon();
  shotgun().ForceUpgradeWeapon();
  shotgun().PrefUnlockWeapon();  // e.g. its achievement completes after it was bought and upgraded
  EXPECT_EQ(shotgun().PrefCurrentLevel(), 2);
  // The second unlock neither put level 2 back to 0 nor notified again.
  EXPECT_EQ(unlocked, std::vector<int>{12});
}

TEST_F(WeaponPropertyTest, UnlockAllOwnsEverythingAtLevelSixWithoutTouchingTheStore) {
  gm->UnlockAll = true;
  EXPECT_TRUE(shotgun().PrefHasWeapon());
  EXPECT_EQ(shotgun().PrefGetLevelWeapon(), 6);
  // PrefGetLevelWeapon answers with the switch applied, while PrefCurrentLevel still shows the
  // stored state, -1.
  EXPECT_EQ(shotgun().PrefCurrentLevel(), -1);
}

TEST_F(WeaponPropertyTest, AmmunitionFollowsLevelAndTheRemoteMultiplier) {
  WeaponProperty w;  // defaults: 10 rounds, +1 a level
  EXPECT_EQ(w.MaxAmmo(0), 10);
  EXPECT_EQ(w.MaxAmmo(3), 13);
  std::optional<float> remote = 1.5f;
  // Captured by reference, so the reset below changes what the source returns.
  WeaponProperty::SetRemoteAmmoMultiplySource([&] { return remote; });
  EXPECT_EQ(w.MaxAmmo(0), 15);
  // MaxAmmo also stores the multiplier, and that copy answers once the source has no value.
  EXPECT_FLOAT_EQ(store().GetFloat("BulletMultiply", 0), 1.5f);
  remote.reset();  // offline: the remembered value holds
  EXPECT_EQ(w.MaxAmmo(1), 16);  // trunc(1.5 x 11)
}

TEST_F(WeaponPropertyTest, BadAuthoredNumbersAreRepaired) {
  // The zero becomes 1 and the text falls back to the default of 10, while the valid id is kept.
  auto p = WeaponProperty::FromJson(nlohmann::json::parse(R"({"id": 4, "damageMultiply": 0, "baseAmmo": "ten"})"), "test");
  EXPECT_FLOAT_EQ(p.damageMultiply, 1);  // experience divides by it
  EXPECT_EQ(p.baseAmmo, 10);
  EXPECT_EQ(p.PrevKey(), "Weapon4");
}

}  // namespace
}  // namespace rb
