// The shipped progression content: it loads cleanly, ids are unique, prices follow the
// authoring rules, the talent tree can be learned to the end, and every costume piece
// names a sprite that exists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/Log.h"
#include "core/Resources.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"

namespace rb {
namespace {

// Loads the shipped registry anew for each test and walks its pools to check rules that the data
// must keep but the types cannot enforce. SetUp swaps in an empty in-memory store, drops the
// cached GameManager and loads it again while a log sink gathers warnings and errors into a
// string. The tests then read the pools through the manager pointer, and one of them also learns
// talents, which changes the saved state. TearDown drops both the manager and the store, so
// nothing learned here reaches another test.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is replaced before the manager loads, so levels and purchases start from an empty
    // profile.
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    // Without this, gInstance could hand back an instance loaded earlier, and its load messages
    // would be missed.
    SingletonScriptableObject<GameManager>::Unload();
    const int sink = log::AddSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) problems += std::string(text) + "\n";
    });
    gm = GameManager::gInstance();
    // Removed straight after the load, so the string holds load messages only. The sink also
    // captures this fixture and must not outlive it.
    log::RemoveSink(sink);
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
    // pointer without checking it.
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override {
    SingletonScriptableObject<GameManager>::Unload();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
  GameManager* gm = nullptr;
  std::string problems;
};

TEST_F(ContentTest, RegistryLoadsWithoutAComplaint) {
  // Comparing with an empty string, instead of testing a flag, prints the collected messages when
  // it fails.
  EXPECT_EQ(problems, "");
  for (int s = 0; s < GameManager::kStyleCount; ++s) EXPECT_FALSE(gm->mapPools[s].empty()) << "style " << s;
  EXPECT_GE(gm->weaponPools.size(), 4u);
  EXPECT_GE(gm->outfitPools.size(), 9u);
  EXPECT_EQ(gm->talents.size(), AllTalentTypes().size());
  EXPECT_EQ(gm->upgradeCharacters.size(), static_cast<size_t>(BaseCharacterParameter::kTypeCount));
}

TEST_F(ContentTest, IdsAreUnique) {
  for (int s = 0; s < GameManager::kStyleCount; ++s) {
    // A new set for each style: map ids have to be unique within a style, and two styles may use
    // the same id.
    std::set<int> ids;
    for (const MapEntry& m : gm->mapPools[s]) {
      // insert reports false in its second member when the id was already there, which is how a
      // duplicate shows.
      EXPECT_TRUE(ids.insert(m.id).second) << "style " << s << " map " << m.id;
      EXPECT_FALSE(m.layout.empty());
    }
  }
  std::set<int> weapons, outfits, powerUps, talentIds, upgradeIds;
  for (const WeaponEntry& w : gm->weaponPools) EXPECT_TRUE(weapons.insert(w.property.id).second) << w.property.id;
  for (const OutfitData& o : gm->outfitPools) EXPECT_TRUE(outfits.insert(o.id).second) << o.id;
  for (const PowerUpData& p : gm->powerUpPools) EXPECT_TRUE(powerUps.insert(p.id).second) << p.id;
  for (const auto& t : gm->talents) EXPECT_TRUE(talentIds.insert(t->talentID).second) << t->talentID;
  for (const auto& p : gm->upgradeCharacters) EXPECT_TRUE(upgradeIds.insert(p->upgradeID).second) << p->upgradeID;
  std::set<std::string> achievementKeys;
  for (const AchievementUnlockWeapon& a : gm->achievementWeapons) EXPECT_TRUE(achievementKeys.insert(a.PrefKey()).second);
}

TEST_F(ContentTest, PricesAndPositionsFollowTheAuthoringRules) {
  ASSERT_FALSE(gm->weaponPools.empty());
  EXPECT_EQ(gm->weaponPools[0].property.id, 0);  // the starter weapon
  for (size_t i = 0; i < gm->weaponPools.size(); ++i) {
    const WeaponProperty& p = gm->weaponPools[i].property;
    // The stored index and the price both follow the position in the pool, so inserting a weapon
    // in the middle means updating every weapon after it.
    EXPECT_EQ(p.indexInList, static_cast<int>(i)) << p.weaponName;
    EXPECT_EQ(p.price, GameManager::WeaponPriceAt(static_cast<int>(i))) << p.weaponName;
    EXPECT_FALSE(p.weaponName.empty());
  }
  ASSERT_FALSE(gm->outfitPools.empty());
  EXPECT_EQ(gm->outfitPools[0].id, 0);
  EXPECT_TRUE(gm->outfitPools[0].pieces.empty());  // outfit 0 is the plain stickman
  // Starts at 1 because outfit 0 has its own checks above and because the loop reads the entry
  // before the current one.
  for (size_t k = 1; k < gm->outfitPools.size(); ++k) {
    const OutfitData& o = gm->outfitPools[k];
    EXPECT_EQ(o.price, GameManager::OutfitPriceAt(static_cast<int>(k))) << o.outfitName;
    // Enemies draw outfits up to an id that grows with the level: ids follow the prices.
    EXPECT_GT(o.id, gm->outfitPools[k - 1].id) << o.outfitName;
    EXPECT_FALSE(o.pieces.empty()) << o.outfitName;
  }
}

TEST_F(ContentTest, TalentTreeUsesEveryTypeAndCanBeLearnedToTheEnd) {
  // Sets drop repeats, so their sizes count the different types and branches in use. As the
  // registry test requires as many talents as types, each type belongs to exactly one talent.
  std::set<TalentType> types;
  std::set<TalentBranch> branches;
  for (const auto& t : gm->talents) {
    types.insert(t->talentType);
    branches.insert(t->talentBranch);
    EXPECT_GT(t->talentMaxLevel(), 0) << t->GetTalentName();
    for (const LearnRequire& r : t->learnRequires) {
      // A talent asking for level 4 of another that ends at level 3 could never be learned.
      EXPECT_LE(r.levelRequire, r.talentRequire->talentMaxLevel()) << t->GetTalentName() << " asks too much";
      EXPECT_GE(r.levelRequire, 1) << t->GetTalentName();
    }
  }
  EXPECT_EQ(types.size(), AllTalentTypes().size());
  EXPECT_EQ(branches.size(), 3u);
  EXPECT_EQ(gm->GetTalent(TalentType::DefenseRevival)->talentValues, std::vector<float>{1});

  // With every point a player can ever have, learning whatever may be learned reaches
  // every level: no cycle and no requirement out of reach.
  PersistentStore::Current().SetInt("PlayerLevel", gm->AllTalentLevel);
  // Each pass raises every talent that may be learned by one level, which can open others, so
  // passes repeat until one changes nothing. It ends because levels are limited. Talents that
  // require each other would never start, and the total below would fall short.
  for (bool progress = true; progress;) {
    progress = false;
    for (const auto& t : gm->talents) {
      if (t->CanLearn() && t->CanUpgrade()) {
        t->UpgradeTalent();
        progress = true;
      }
    }
  }
  EXPECT_EQ(gm->CurrentTalentLevel(), gm->AllTalentLevel);
  // The player level was set to the total number of talent levels, so spending one point per level
  // leaves none.
  EXPECT_EQ(gm->TalentPointLeft(), 0);
}

TEST_F(ContentTest, EveryCostumePieceNamesAnExistingSprite) {
  SpriteLibrary sprites;
  // Stops here if no sprite was loaded, since otherwise every lookup below would fail and hide the
  // real cause.
  ASSERT_GT(sprites.LoadFolder(resources::ContentDir() + "/sprites"), 0);
  for (const OutfitData& o : gm->outfitPools) {
    for (const CostumePiece& p : o.pieces) {
      EXPECT_NE(sprites.Find(p.sprite), nullptr) << o.outfitName << ": " << p.sprite;
      EXPECT_TRUE(IsCostumeAnchor(p.anchor)) << o.outfitName << ": " << p.anchor;
    }
    // An outfit's own sprite is optional, so it is looked up only when named.
    if (!o.sprite.empty()) {
      EXPECT_NE(sprites.Find(o.sprite), nullptr) << o.outfitName;
    }
  }
}

TEST_F(ContentTest, PowerUpsRowsAndWeaponAchievementsFitTheirUsers) {
  // The player control picks the effect by id.
  const std::pair<int, PowerUpType> powerUps[] = {{0, PowerUpType::Heal}, {1, PowerUpType::Immortal}, {2, PowerUpType::Freeze}};
  ASSERT_EQ(gm->powerUpPools.size(), 3u);
  for (auto [id, type] : powerUps) {
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(gm->GetPowerUpData(id), nullptr);
    EXPECT_EQ(gm->GetPowerUpData(id)->type, type);
  }
  // The end screen pairs its four rows with these by position.
  const IngameStatType rows[] = {IngameStatType::CompleteLevel, IngameStatType::Kill, IngameStatType::Damage,
                                 IngameStatType::Headshot};
  ASSERT_EQ(gm->ingameStats.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gm->ingameStats[i].ingameStatType, rows[i]);
  // Weapons are told apart by address, the same way the starter weapon is recognised below.
  std::set<const WeaponProperty*> rewarded;
  for (const AchievementUnlockWeapon& a : gm->achievementWeapons) {
    ASSERT_NE(a.weaponToUnlock, nullptr) << a.PrefKey();
    EXPECT_NE(a.weaponToUnlock, &gm->weaponPools[0].property) << "the starter weapon is owned already";
    EXPECT_TRUE(rewarded.insert(a.weaponToUnlock).second) << "a weapon links one achievement";
    // An amount at or below the starting progress would be reached before the player had done
    // anything.
    EXPECT_GT(a.amount, a.defaultProgressValue());
  }
}

}  // namespace
}  // namespace rb
