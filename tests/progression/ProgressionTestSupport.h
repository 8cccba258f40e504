// A fresh profile and a small registry for every progression test: an in-memory store, a
// seeded generator, and a registry built from the JSON below (or the test's own).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/Random.h"
#include "engine/store/PersistentStore.h"
#include "progression/GameManager.h"
#include "progression/PlayerParameterManager.h"
#include "progression/QuickModeStat.h"

namespace rb::test {

// Three weapons (ids 10, 11, 12), outfits 0..2, the three power-ups, a four-talent tree
// (A -> B -> C, D alone), the eight parameters, the four statistics rows and three weapon
// achievements.
inline nlohmann::json FixtureRegistry() {
  return nlohmann::json::parse(R"({
    "mapPools": [[{"id": 0, "layout": "maps/0/0"}, {"id": 4, "layout": "maps/0/4"}], [], [], [], [{"id": 1, "layout": "maps/4/1"}]],
    "weaponPools": [
      {"property": {"id": 10, "price": 1000, "damageMultiply": 1.5}},
      {"property": {"id": 11, "price": 1600}},
      {"property": {"id": 12, "price": 3400}}
    ],
    "outfitPools": [
      {"id": 0, "outfitName": "Plain"},
      {"id": 1, "outfitName": "Armour", "healIncrease": 0.2, "speedIncreasePercent": 0.1, "evade": 50, "armor": 150, "price": 1000},
      {"id": 2, "outfitName": "Cape", "price": 11433}
    ],
    "powerUpPools": [{"id": 0, "type": "Heal"}, {"id": 1, "type": "Immortal"}, {"id": 2, "type": "Freeze"}],
    "talents": [
      {"talentID": 0, "talentType": "DamagePunchDamage", "talentValues": [0.1, 0.2, 0.3]},
      {"talentID": 1, "talentType": "DefenseLifeSteal", "talentValues": [0.05, 0.1],
       "learnRequires": [{"talent": "DamagePunchDamage", "level": 2}]},
      {"talentID": 2, "talentType": "DefenseRevival", "talentValues": [1],
       "learnRequires": [{"talent": "DefenseLifeSteal", "level": 1}]},
      {"talentID": 3, "talentType": "UtilityIncreaseGoldAndExp", "talentValues": [0.1, 0.2]}
    ],
    "upgradeCharacters": [
      {"upgradeID": 0, "parameterType": "Damage"}, {"upgradeID": 1, "parameterType": "RateOfFire"},
      {"upgradeID": 2, "parameterType": "CriticalChance"}, {"upgradeID": 3, "parameterType": "CriticalDamage"},
      {"upgradeID": 4, "parameterType": "Health"}, {"upgradeID": 5, "parameterType": "Armor"},
      {"upgradeID": 6, "parameterType": "Evade"}, {"upgradeID": 7, "parameterType": "MoveSpeed"}
    ],
    "ingameStats": [
      {"ingameStatType": "CompleteLevel"}, {"ingameStatType": "Kill"}, {"ingameStatType": "Damage"}, {"ingameStatType": "Headshot"}
    ],
    "achievementWeapons": [
      {"id": 0, "type": "Level", "amount": 3, "weaponToUnlock": 11},
      {"id": 1, "type": "Kill", "amount": 2, "weaponToUnlock": 12},
      {"id": 2, "type": "CompleteLevel", "amount": 3}
    ]
  })");
}

// Installs a registry as the loaded one and runs its start-up work.
inline GameManager& InstallRegistry(const nlohmann::json& j) {
  auto gm = GameManager::FromJson(j);
  GameManager* raw = gm.get();
  SingletonScriptableObject<GameManager>::Set(std::move(gm));
  raw->OnLoaded();
  return *raw;
}

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    Random::Global().Seed(7);
    QuickModeManager::stat = {};
    PlayerParameterManager::Reset();
    gm = &InstallRegistry(FixtureRegistry());
  }
  void TearDown() override {
    PlayerParameterManager::Reset();
    SingletonScriptableObject<GameManager>::Unload();
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  }
  PersistentStore& store() { return PersistentStore::Current(); }

  GameManager* gm = nullptr;
};

}  // namespace rb::test
