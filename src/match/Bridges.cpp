// The match's links to the profile, the registry, the services and the missions. Until
// those subsystems are in the build, the answers here are the fresh-profile defaults.
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "match/GameReports.h"
#include "match/GameSettings.h"
#include "match/MissionCalls.h"
#include "match/ProgressionCalls.h"
#include "match/ServiceCalls.h"
#include "meta/MissionType.h"

namespace rb {

const char* MissionTypeName(MissionType t) {
  switch (t) {
    case MissionType::Login: return "Login";
    case MissionType::Kill: return "Kill";
    case MissionType::DealDamage: return "DealDamage";
    case MissionType::CompleteDaily: return "CompleteDaily";
    case MissionType::Headshot: return "Headshot";
    case MissionType::PickupWeapon: return "PickupWeapon";
    case MissionType::EarnCoin: return "EarnCoin";
    case MissionType::CompleteLevel: return "CompleteLevel";
  }
  return "";
}

namespace reports {
namespace {
struct Listeners {
  int next = 1;
  std::vector<std::pair<int, Listener>> list;
};
Listeners& L() {
  static Listeners l;
  return l;
}
}  // namespace
int AddListener(Listener l) {
  int id = L().next++;
  L().list.emplace_back(id, std::move(l));
  return id;
}
void RemoveListener(int id) {
  std::erase_if(L().list, [id](const auto& p) { return p.first == id; });
}
void AddIngameStatValue(IngameStatType t, int v) {
  for (auto& [id, l] : L().list) if (l.ingameStat) l.ingameStat(t, v, false);
}
void SetIngameStatValue(IngameStatType t, int v) {
  for (auto& [id, l] : L().list) if (l.ingameStat) l.ingameStat(t, v, true);
}
void AddAchievementWeaponProgress(AchievementType t, int a) {
  for (auto& [id, l] : L().list) if (l.achievement) l.achievement(t, a, false);
}
void SetAchievementWeaponProgress(AchievementType t, int a) {
  for (auto& [id, l] : L().list) if (l.achievement) l.achievement(t, a, true);
}
void AddMissionProgress(MissionType t, int64_t a) {
  for (auto& [id, l] : L().list) if (l.mission) l.mission(t, a, false);
}
void SetMissionProgress(MissionType t, int64_t v) {
  for (auto& [id, l] : L().list) if (l.mission) l.mission(t, v, true);
}
void WeaponDealtDamage(WeaponBase*, float) {}
void WeaponGotKill(WeaponBase*) {}
}  // namespace reports

namespace settings {
bool IsOn(std::string_view key) {
  bool def = key == "MenuVisual" || key == "ShowDamage";
  return PersistentStore::Current().GetInt(key, def ? 1 : 0) == 1;
}
}  // namespace settings

namespace progress {
int CurrentPlayingLevel() { return PersistentStore::Current().GetInt("CurrentLevel", 1); }
int EquippingWeaponID() { return PersistentStore::Current().GetInt("EquippingWeaponID", -1); }
int EquippingOutfitID() { return PersistentStore::Current().GetInt("EquippingOutfitID", 0); }
bool HasWeapon(int weaponId) { return weaponId == 0; }
int WeaponLevel(int) { return 0; }
int RandomWeaponSpawn(int, int) { return 0; }
const OutfitData* GetOutfitData(int) { return nullptr; }
const OutfitData* GetRandomOutfit(int) { return nullptr; }
std::vector<int> MapPoolIds(int styleID) {
  if (styleID < 0 || styleID > 4) return {};
  return {1, 2, 3};
}
bool HasMap(int styleID, int mapID) { return styleID >= 0 && styleID <= 4 && mapID >= 1 && mapID <= 3; }
void ResetAllIngameStat() {}
void SetIngameStatLevel(int) {}
bool PlayerHasFreeRevival() { return false; }
void SetLastMatchResult(int) {}
}  // namespace progress

namespace service {
void ShowInterstitial(const std::string&, std::function<void()> onClosed) {
  if (onClosed) onClosed();
}
void LogLevelStart(int level) { log::Debug("level start {}", level); }
void LogLevelComplete(int level) { log::Debug("level complete {}", level); }
void LogLevelFail(int level) { log::Debug("level fail {}", level); }
void VibratePop() {}
void VibratePeek() {}
}  // namespace service

namespace missions {
void Load() {}
void RandomInGameMission() {}
}  // namespace missions

}  // namespace rb
