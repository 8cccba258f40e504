// The game-data registry: lookups, random draws, talent points, statistics rows, weapon
// achievements, the start-up unlock and bad content.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ProgressionTestSupport.h"
#include "core/Log.h"
#include "progression/UserData.h"

namespace rb {
namespace {

using RegistryTest = test::ProgressionTest;

// Pool lookups go by position and map lookups by id. The fixture has pools 0 to 4, so 4 is the
// last that answers and 5 is the first past the end. Pool 0 holds ids 0 and 4, so id 4 is found at
// position 1 while id 2 finds nothing.
TEST_F(RegistryTest, LookupsThatFindNothingGiveNone) {
  EXPECT_EQ(gm->GetMapPools(5), nullptr);
  EXPECT_EQ(gm->GetMapPools(-1), nullptr);
  ASSERT_NE(gm->GetMapPools(4), nullptr);
  EXPECT_EQ(gm->GetMapPrefab(0, 4)->layout, "maps/0/4");
  EXPECT_EQ(gm->GetMapPrefab(0, 2), nullptr);
  EXPECT_EQ(gm->GetMapPrefab(7, 0), nullptr);
  EXPECT_EQ(gm->GetWeaponPrefab(99), nullptr);
  EXPECT_EQ(gm->GetOutfitData(99), nullptr);
  EXPECT_EQ(gm->GetPowerUpData(3), nullptr);
  WeaponEntry stray;
  EXPECT_EQ(gm->GetIndexOfWeapon(&stray), -1);
  EXPECT_EQ(gm->GetIndexOfWeapon(gm->GetWeaponPrefab(12)), 2);
  gm->UnlockWeapon(99);  // nothing to unlock, nothing happens
}

TEST_F(RegistryTest, RandomWeaponSpawnStaysInItsRangeAndReachesAllOfIt) {
  std::set<int> seen;
  // The generator is seeded with a fixed number in SetUp, so these 200 draws repeat exactly from
  // run to run.
  for (int i = 0; i < 200; ++i) {
    // The upper bound is far past the list and has to be cut to its last position. With three
    // weapons, a lower bound of 1 leaves positions 1 and 2, so the starter at position 0 must
    // never come up.
    WeaponEntry* w = gm->GetRandomWeaponSpawn(1, 2147483647);
    ASSERT_NE(w, nullptr);
    seen.insert(w->property.indexInList);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
  EXPECT_EQ(gm->GetRandomWeaponSpawn(5, 2147483647), nullptr);  // an empty range ends at once
}

// The argument is the largest id that may be drawn, itself included: 1 admits outfits 0 and 1 but
// not 2. A bound of -1 admits none and gives null, so callers have to check the result before
// using it.
TEST_F(RegistryTest, RandomOutfitNeverPassesTheLargestId) {
  std::map<int, int> seen;
  for (int i = 0; i < 200; ++i) ++seen[gm->GetRandomOutfit(1)->id];
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen.contains(2));
  EXPECT_EQ(gm->GetRandomOutfit(0)->id, 0);
  EXPECT_EQ(gm->GetRandomOutfit(-1), nullptr);
}

TEST_F(RegistryTest, NotOwnedWeaponsAreDrawnWithoutRepeats) {
  // Fresh profile: the starter (10) is owned, 11 and 12 are not.
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 40; ++i) {
    auto list = gm->GetRandomNotOwnerWeaponList(3);
    ASSERT_TRUE(list.has_value());
    std::vector<int> ids;
    for (WeaponEntry* w : *list) ids.push_back(w->property.id);
    // Three are asked for but only two are not owned, so the list comes back shorter rather than
    // padded or repeated.
    ASSERT_EQ(ids.size(), 2u);
    orders.insert(ids);
  }
  EXPECT_EQ(orders, (std::set<std::vector<int>>{{11, 12}, {12, 11}}));
  // An empty list and no list mean different things: asking for zero weapons gives an empty list,
  // while having nothing left to own gives no value at all.
  EXPECT_TRUE(gm->GetRandomNotOwnerWeaponList(0)->empty());
  gm->UnlockWeapon(11);
  gm->UnlockWeapon(12);
  EXPECT_FALSE(gm->GetRandomNotOwnerWeaponList(3).has_value());
  EXPECT_EQ(gm->GetOwnerWeaponList().size(), 3u);
}

TEST_F(RegistryTest, TalentPointsCountStoredLevels) {
  // The total is the number of talentValues entries over the four talents, 8 here.
  EXPECT_EQ(gm->AllTalentLevel, 3 + 2 + 1 + 2);
  EXPECT_EQ(gm->CurrentTalentLevel(), 0);
  UserData::SetPlayerLevel(5);
  EXPECT_EQ(gm->TalentPointLeft(), 5);
  // Stored talent levels count from 0, so storing 2 means three points spent. With player level 5
  // that leaves 5 - 3 = 2. A talent with nothing stored counts as 0 points.
  gm->GetTalent(TalentType::DamagePunchDamage)->SetPrefTalentLevel(2);
  EXPECT_EQ(gm->CurrentTalentLevel(), 3);
  EXPECT_EQ(gm->TalentPointLeft(), 2);
  gm->ResetAllTalent();
  EXPECT_EQ(gm->CurrentTalentLevel(), 0);
}

TEST_F(RegistryTest, StatisticsRowsResetSetAndAdd) {
  gm->SetIngameStatLevel(7);
  gm->AddIngameStatValue(IngameStatType::Kill, 2);
  gm->AddIngameStatValue(IngameStatType::Kill, 1);
  // Setting replaces the amount where adding accumulates: Kill ends at 2 + 1 = 3. The level goes
  // to rows that were never added to as well, which is why Headshot reads 7 with amount 0.
  gm->SetIngameStatValue(IngameStatType::Damage, 600);
  gm->AddIngameStatValue(static_cast<IngameStatType>(9), 5);  // no such row: nothing changes
  EXPECT_EQ(gm->GetIngameStat(IngameStatType::Kill)->amount, 3);
  EXPECT_EQ(gm->GetIngameStat(IngameStatType::Damage)->amount, 600);
  EXPECT_EQ(gm->GetIngameStat(IngameStatType::Headshot)->amount, 0);
  EXPECT_EQ(gm->GetIngameStat(IngameStatType::Headshot)->level, 7);
  gm->ResetAllIngameStat();
  for (const IngameStat& s : gm->ingameStats) EXPECT_EQ(s.amount, 0);
}

TEST_F(RegistryTest, WeaponAchievementGrantsItsWeaponTheMomentTheTargetIsReached) {
  AchievementUnlockWeapon& kills = gm->achievementWeapons[1];  // 2 kills -> weapon 12
  EXPECT_EQ(gm->achievementWeapons[0].Progress(), 1);          // type Level starts at 1 with no key
  EXPECT_EQ(kills.Progress(), 0);
  // The weapon holds the address of the registry's own achievement entry, so the entries must stay
  // where they are once linked.
  EXPECT_EQ(gm->GetWeaponPrefab(12)->property.linkAchievement, &kills);
  int rewards = 0;
  // The handler writes to rewards by reference, so rewards is declared first and outlives the
  // subscription.
  EventSubscription<AchievementUnlockWeapon&> sub(kills.onReward, [&](AchievementUnlockWeapon&) { ++rewards; });
  gm->AddAchievementWeaponProgress(AchievementType::Kill, 1);
  EXPECT_EQ(kills.GetDescription(), "Get total 1/2 kills");
  EXPECT_FALSE(gm->GetWeaponPrefab(12)->property.PrefHasWeapon());
  gm->AddAchievementWeaponProgress(AchievementType::Kill, 1);
  EXPECT_TRUE(gm->GetWeaponPrefab(12)->property.PrefHasWeapon());
  EXPECT_TRUE(kills.IsTook());
  // Progress keeps counting after the grant, 1 + 1 + 5 = 7, but the reward event must not fire a
  // second time.
  gm->AddAchievementWeaponProgress(AchievementType::Kill, 5);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(store().GetInt("AchievementWeapon_1_Kill_Progress", -1), 7);
}

TEST_F(RegistryTest, StarterWeaponIsUnlockedOnLoadAndKeepsItsLevel) {
  // Level 0 in the store is what marks a weapon as owned at its first level; the default of -1
  // tells a missing key from a stored 0.
  EXPECT_EQ(store().GetInt("Weapon10_Level", -1), 0);
  gm->GetWeaponPrefab(10)->property.ForceUpgradeWeapon();
  gm->GetWeaponPrefab(10)->property.SetPrefCurrentExp(300);
  // The store is kept while the registry is replaced, so gm must be pointed at the new one. Its
  // start-up unlock runs again and must not put the stored level 1 back to 0.
  gm = &test::InstallRegistry(test::FixtureRegistry());  // the next run
  EXPECT_EQ(gm->GetWeaponPrefab(10)->property.PrefCurrentLevel(), 1);
  EXPECT_EQ(gm->GetWeaponPrefab(10)->property.PrefCurrentExp(), 300);
}

TEST_F(RegistryTest, AchievementAlreadyReachedGrantsOnLoad) {
  // Writing the key directly bypasses the progress call, so only the start-up work can notice that
  // 4 is past the target of 3 and grant weapon 11.
  store().SetInt("AchievementWeapon_0_Level_Progress", 4);  // reached before the achievement existed
  gm = &test::InstallRegistry(test::FixtureRegistry());
  EXPECT_TRUE(gm->GetWeaponPrefab(11)->property.PrefHasWeapon());
}

TEST_F(RegistryTest, BadAndDuplicateEntriesAreSkippedWithALogLine) {
  log::Capture cap;
  auto j = nlohmann::json::parse(R"({
    "mapPools": [[{"id": 1}, {"id": 1}]],
    "weaponPools": [{"property": {"id": 1}}, {"property": {"id": 1}}, {"noProperty": true}, "weapons/does-not-exist"],
    "outfitPools": [{"id": 0}, {"id": 0}, {"id": 3, "pieces": [{"anchor": "tail", "sprite": "x"}, {"anchor": "head", "sprite": "hat"}]}],
    "powerUpPools": [{"id": 0, "type": "Teleport"}],
    "talents": [{"talentType": "DamageNothing"}, {"talentType": "DamageAirDamage", "talentValues": [0.1, "x"],
                 "learnRequires": [{"talent": "DamagePunchDamage", "level": 1}]}],
    "upgradeCharacters": [{"parameterType": "Luck"}, {"parameterType": "Health"}, {"parameterType": "Health"}],
    "ingameStats": [{"ingameStatType": "Jumps"}],
    "achievementWeapons": [{"id": 0, "type": "Level", "amount": 2, "weaponToUnlock": 42}],
    "curvePropertyDisplay": "steep"
  })");
  // This registry is only parsed, neither installed nor started, so gm still refers to the
  // fixture.
  auto reg = GameManager::FromJson(j);
  EXPECT_EQ(reg->mapPools[0].size(), 1u);
  EXPECT_EQ(reg->weaponPools.size(), 1u);
  EXPECT_EQ(reg->outfitPools.size(), 2u);
  // A bad part costs only itself: the piece with the unknown anchor goes, while the outfit and its
  // head piece stay.
  EXPECT_EQ(reg->GetOutfitData(3)->pieces.size(), 1u);
  EXPECT_TRUE(reg->powerUpPools.empty());
  ASSERT_EQ(reg->talents.size(), 1u);
  EXPECT_EQ(reg->talents[0]->talentValues.size(), 1u);
  // The required talent is a known type but has no entry in this registry, so the requirement is
  // dropped and the talent stays.
  EXPECT_TRUE(reg->talents[0]->learnRequires.empty());
  EXPECT_EQ(reg->upgradeCharacters.size(), 1u);
  EXPECT_TRUE(reg->ingameStats.empty());
  // The achievement itself is kept with no weapon linked, so code that grants weapons has to allow
  // for null here.
  EXPECT_EQ(reg->achievementWeapons[0].weaponToUnlock, nullptr);
  // One line for each fault above (the missing file logs its own line too).
  EXPECT_GE(cap.Count("skipped") + cap.Count("left out") + cap.Count("dropped") + cap.Count("not a known"), 12);
  EXPECT_TRUE(cap.Contains("does-not-exist"));
  EXPECT_TRUE(cap.Contains("weapon 42"));
  // A registry that is not an object loads empty rather than failing.
  EXPECT_TRUE(GameManager::FromJson(nlohmann::json::array())->weaponPools.empty());
}

TEST_F(RegistryTest, AuthoringRulesGiveTheStoredPrices) {
  // The weapon prices follow 1000 + 600 * i * i, with i counted from 0: position 3 gives 1000 +
  // 5400 = 6400.
  const int weapon[] = {1000, 1600, 3400, 6400, 10600, 16000, 22600, 30400};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(GameManager::WeaponPriceAt(i), weapon[i]) << i;
  const int64_t outfit[] = {1000, 11433, 22240, 33748, 46562, 61811, 81607, 109886};
  // Outfit prices are counted from 1, since position 0 is left out of the rule.
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(GameManager::OutfitPriceAt(k), outfit[k - 1]) << k;
  // The odd price 77 shows whether the pricing pass touches position 0.
  gm->outfitPools[0].price = 77;
  gm->SetPriceForOutfit();
  gm->SetPriceForWeapon();
  EXPECT_EQ(gm->outfitPools[0].price, 77);  // position 0 keeps its authored price
  EXPECT_EQ(gm->outfitPools[2].price, 11433);
  EXPECT_EQ(gm->weaponPools[2].property.price, 3400);
}

}  // namespace
}  // namespace rb
