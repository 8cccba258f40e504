// Weapon drops: the schedule, the clean-up of the previous drop, what the enemies may pick
// up, the kinds and levels by the level played, and clearing a match.
#include <algorithm>

#include "progression/UserData.h"
#include "weapons/Spawners.h"
#include "weapons/WeaponTestSupport.h"

namespace rb::test {
namespace {

// A spawner with two drop points at z = -3 and 3, so each drop brings two weapons. Tests start the
// schedule, step the world and compare previousSpawn, which holds the latest drop, with
// weaponCreated, which holds all known weapons. The played level starts at 1 and is read for the
// kinds and levels dropped.
class Drops : public WeaponWorld {
 protected:
  void SetUp() override {
    WeaponWorld::SetUp();
    ASSERT_NE(GameManager::gInstance(), nullptr);
    UserData::SetCurrentPlayingLevel(1);
    spawner = &w->CreateObject("Drops").AddComponent<WeaponSpawnController>();
    for (float z : {-3.0f, 3.0f}) {
      GameObject& p = w->CreateObject("DropPoint");
      p.transform().SetPosition({0, 6, z});
      spawner->spawnsPos.push_back(&p.transform());
    }
  }
  std::vector<WeaponBase*> Live() const {
    std::vector<WeaponBase*> out;
    for (auto& r : spawner->weaponCreated) {
      // An entry may be an empty reference or a weapon whose destruction is requested but not yet
      // carried out. Neither counts as live.
      if (WeaponBase* wb = r.Get(); wb && !wb->IsDestroyRequested()) out.push_back(wb);
    }
    return out;
  }
  WeaponSpawnController* spawner = nullptr;
};

TEST_F(Drops, FirstDropComesAtOnceThenEveryCooldownReplacingTheUnclaimed) {
  spawner->StartSpawnWeapon(0, 10);
  Steps(1);
  ASSERT_EQ(Live().size(), 2u);
  // Copied, because the next drop replaces previousSpawn and the test still has to ask about these
  // two.
  std::vector<Ref<WeaponBase>> first(spawner->previousSpawn.begin(), spawner->previousSpawn.end());
  CharacterInformation& holder = Stickman({0, 0, 8});
  first[0]->shooter = &holder;  // somebody holds this one
  // With the step above this is about 9.82 s, just short of the 10 s cooldown. The 0.3 s that
  // follows crosses it.
  RunSeconds(9.8f);
  EXPECT_EQ(Live().size(), 2u);
  RunSeconds(0.3f);
  Steps(1);
  EXPECT_TRUE(first[0]) << "a held weapon survives the clean-up";
  EXPECT_FALSE(first[1]) << "an unclaimed one is removed";
  // The held weapon plus the two of the new drop.
  EXPECT_EQ(Live().size(), 3u);
  EXPECT_EQ(spawner->previousSpawn.size(), 2u);
  spawner->StopSpawnWeapon();
  RunSeconds(11);
  EXPECT_EQ(Live().size(), 3u);
}

TEST_F(Drops, PickupListHoldsOnlyLooseLiveWeapons) {
  spawner->StartSpawnWeapon(0, 100);
  Steps(1);
  std::vector<WeaponBase*> drop = Live();
  ASSERT_EQ(drop.size(), 2u);
  CharacterInformation& holder = Stickman({0, 0, 8});
  drop[0]->shooter = &holder;
  EXPECT_EQ(spawner->GetCanPickupWeaponList(), std::vector<WeaponBase*>{drop[1]});
  w->Destroy(&drop[1]->gameObject());
  // No step has run since Destroy, so a weapon leaves the list as soon as its destruction is
  // requested.
  EXPECT_TRUE(spawner->GetCanPickupWeaponList().empty());
  spawner->AddToList(drop[0]);
  EXPECT_EQ(spawner->weaponCreated.size(), 2u) << "a weapon is listed once";
}

TEST_F(Drops, KindAndLevelGrowWithTheLevelPlayed) {
  struct Case {
    int level;
    int maxWeaponLevel, maxPosition;
  };
  for (Case c : {Case{1, 0, 5}, Case{150, 8, 80}}) {
    UserData::SetCurrentPlayingLevel(c.level);
    // A cooldown of 0.05 s is three steps, so every look after four steps finds a new drop. Sixty
    // looks at two weapons give about 120 samples from a fixed random seed, enough to reach the
    // upper limits.
    spawner->StartSpawnWeapon(0, 0.05f);
    int top = 0, topPosition = 0, lowPosition = 1000;
    for (int i = 0; i < 60; ++i) {
      Steps(4);
      for (auto& r : spawner->previousSpawn) {
        if (WeaponBase* wb = r.Get()) {
          top = std::max(top, wb->levelWeapon);
          topPosition = std::max(topPosition, wb->weaponProperty->indexInList);
          lowPosition = std::min(lowPosition, wb->weaponProperty->indexInList);
        }
      }
    }
    // The last valid position. A catalogue shorter than the case's limit lowers the expected
    // maximum.
    const int catalogue = static_cast<int>(GameManager::gInstance()->weaponPools.size()) - 1;
    EXPECT_EQ(top, c.maxWeaponLevel) << c.level;
    EXPECT_EQ(topPosition, std::min(c.maxPosition, catalogue)) << c.level;
    EXPECT_EQ(lowPosition, 1) << "the starter weapon is never dropped";
  }
}

TEST_F(Drops, ClearingAMatchRemovesEveryKnownWeaponAndWhatTheyLeftInTheGroup) {
  spawner->StartSpawnWeapon(0, 100);
  Steps(1);
  WeaponBase* given = weapons::CreateWeapon(*w, 0, {0, 1, 0}, Quat::Euler(0, 90, 0), nullptr);
  spawner->AddToList(given);
  // Not a weapon and never listed, only a child of the spawner's group, so it goes only if the
  // group itself is emptied.
  GameObject& leftover = w->CreateObject("Projectile", spawner->weaponSpawnedGroup);
  Ref<GameObject> leftoverRef(&leftover);
  Ref<WeaponBase> givenRef(given);
  spawner->DestroyAllWeapon();
  Steps(1);
  EXPECT_TRUE(Live().empty());
  EXPECT_FALSE(givenRef);
  EXPECT_FALSE(leftoverRef);
  EXPECT_EQ(spawner->weaponSpawnedGroup->childCount(), 0);
}

}  // namespace
}  // namespace rb::test
