// The game-data registry: arenas by visual style, every weapon, outfit and power-up, the
// talents, the upgradable character parameters, the statistics rows of a match and the
// weapon-unlocking achievements, read once per run from content/GameManager.json
// (SingletonScriptableObject<GameManager>::gInstance()). It also answers the talent-point
// questions, holds the per-match statistics counters and carries the authoring rules that
// fixed the stored weapon and outfit prices.
//
// Lookups return pointers into the registry's lists, which never change after loading, so
// a pointer stays good for the whole run; nullptr means "none".
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Curve.h"
#include "engine/scene/Singleton.h"
#include "fight/StatTypes.h"
#include "progression/AchievementUnlockWeapon.h"
#include "progression/BaseCharacterParameter.h"
#include "progression/BaseTalent.h"
#include "progression/IngameStat.h"
#include "progression/OutfitData.h"
#include "progression/PowerUpData.h"
#include "progression/WeaponProperty.h"

namespace rb {

// One arena of a style. `layout` is the content path of its map file ("maps/0/1"); the
// registry only stores it, the arena code reads the file.
struct MapEntry {
  int id = 0;
  std::string layout;
};

// One weapon kind: its progression data, and the whole weapon file for the weapon builder.
struct WeaponEntry {
  WeaponProperty property;
  nlohmann::json definition;
};

class GameManager {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  static constexpr int kStyleCount = 5;

  GameManager() = default;
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // The loaded registry (loading it on first use); nullptr only if content/ is unusable.
  static GameManager* gInstance() { return SingletonScriptableObject<GameManager>::gInstance(); }

  // Builds the registry from its JSON (see content/GameManager.json). Lists are inline
  // arrays, {"file": path} or {"folder": path}; entries are objects or file names. Bad or
  // duplicate entries are logged and skipped; nothing here touches the profile.
  static std::unique_ptr<GameManager> FromJson(const nlohmann::json& j);
  // Once per run, after loading: counts the talent levels, unlocks the starter weapon if it
  // is not owned yet, and enables the weapon achievements.
  void OnLoaded();
  std::string ToString() const;

  // Developer switch: every weapon and outfit owned, every weapon at level 6.
  bool UnlockAll = false;
  std::array<std::vector<MapEntry>, kStyleCount> mapPools;
  std::vector<WeaponEntry> weaponPools;  // entry 0 is the starter weapon
  std::vector<OutfitData> outfitPools;   // id 0 is the outfit every player owns
  std::vector<PowerUpData> powerUpPools;
  std::vector<std::unique_ptr<BaseTalent>> talents;
  int AllTalentLevel = 0;  // sum of the talents' level counts
  std::vector<std::unique_ptr<BaseCharacterParameter>> upgradeCharacters;
  std::vector<IngameStat> ingameStats;
  std::vector<AchievementUnlockWeapon> achievementWeapons;
  Curve curvePropertyDisplay;

  // Lookups (first match in catalogue order).
  const std::vector<MapEntry>* GetMapPools(int styleID) const;
  const MapEntry* GetMapPrefab(int styleID, int mapID) const;
  WeaponEntry* GetWeaponPrefab(int weaponID);
  const WeaponEntry* GetWeaponPrefab(int weaponID) const;
  void UnlockWeapon(int weaponID);
  // A uniform draw among the weapons whose indexInList lies in [minID, maxID]; nullptr
  // when none does.
  WeaponEntry* GetRandomWeaponSpawn(int minID, int maxID);
  std::vector<WeaponEntry*> GetOwnerWeaponList();
  // Up to maxItem distinct weapons not owned yet, in random order; nothing when every
  // weapon is owned.
  std::optional<std::vector<WeaponEntry*>> GetRandomNotOwnerWeaponList(int maxItem);
  int GetIndexOfWeapon(const WeaponEntry* weapon) const;
  OutfitData* GetOutfitData(int outfitID);
  const OutfitData* GetOutfitData(int outfitID) const;
  // A uniform draw among the outfits whose id is at most maxID; nullptr when none is.
  const OutfitData* GetRandomOutfit(int maxID);
  PowerUpData* GetPowerUpData(int powerUpDataID);
  float GetPropertyConverted(float inputValue) const { return curvePropertyDisplay.Evaluate(inputValue); }
  BaseTalent* GetTalent(TalentType type);
  BaseCharacterParameter* GetCharacterParameter(BaseCharacterParameter::CharacterParameterType type);

  // Talent points: spent (sum of stored level + 1) and left (player level - spent).
  int CurrentTalentLevel() const;
  int TalentPointLeft() const;
  void CalculateMaxTalentPoint();
  void ResetAllTalent();

  // The statistics rows of the match being played.
  void SetIngameStatLevel(int level);
  void ResetAllIngameStat();
  void SetIngameStatValue(IngameStatType type, int value);
  void AddIngameStatValue(IngameStatType type, int value);
  const IngameStat* GetIngameStat(IngameStatType type) const;

  // Progress of every weapon achievement of a type (each store may grant its weapon).
  void AddAchievementWeaponProgress(AchievementType type, int amount);
  void SetAchievementWeaponProgress(AchievementType type, int amount);

  // Authoring rules (content tools; never run during play).
  static int WeaponPriceAt(int position);         // 600 i^2 + 1000
  static int64_t OutfitPriceAt(int position);     // position >= 1; 0 keeps its authored price
  void SetIndexInListWeapon();
  void SetPriceForWeapon();
  void SetPriceForOutfit();
  void RenameWeaponAndMore() {}
};

}  // namespace rb
