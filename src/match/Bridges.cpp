// The match's links to the profile, the registry, the services and the missions.
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/store/PersistentStore.h"
#include "fight/GameReports.h"
#include "fight/GameSettings.h"
#include "fight/MissionCalls.h"
#include "fight/MissionType.h"
#include "fight/ProgressionCalls.h"
#include "fight/ServiceCalls.h"
#include "meta/missions/MissionManager.h"
#include "progression/CharacterParameterRules.h"
#include "progression/GameManager.h"
#include "progression/PlayerParameterManager.h"
#include "progression/QuickModeStat.h"
#include "progression/UserData.h"
#include "services/BridgeController.h"
#include "stickman/InputController.h"
#include "weapons/WeaponBase.h"

namespace rb {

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
  if (GameManager* gm = GameManager::gInstance()) gm->AddIngameStatValue(t, v);
  for (auto& [id, l] : L().list) if (l.ingameStat) l.ingameStat(t, v, false);
}
void SetIngameStatValue(IngameStatType t, int v) {
  if (GameManager* gm = GameManager::gInstance()) gm->SetIngameStatValue(t, v);
  for (auto& [id, l] : L().list) if (l.ingameStat) l.ingameStat(t, v, true);
}
void AddAchievementWeaponProgress(AchievementType t, int a) {
  try {
    if (GameManager* gm = GameManager::gInstance()) gm->AddAchievementWeaponProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Weapon achievement bookkeeping failed: {}", e.what());
  }
  for (auto& [id, l] : L().list) if (l.achievement) l.achievement(t, a, false);
}
void SetAchievementWeaponProgress(AchievementType t, int a) {
  try {
    if (GameManager* gm = GameManager::gInstance()) gm->SetAchievementWeaponProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Weapon achievement bookkeeping failed: {}", e.what());
  }
  for (auto& [id, l] : L().list) if (l.achievement) l.achievement(t, a, true);
}
void AddMissionProgress(MissionType t, int64_t a) {
  try {
    MissionManager::AddMissionProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Mission bookkeeping failed: {}", e.what());
  }
  for (auto& [id, l] : L().list) if (l.mission) l.mission(t, a, false);
}
void SetMissionProgress(MissionType t, int64_t v) {
  try {
    MissionManager::SetMissionProgress(t, v);
  } catch (const std::exception& e) {
    log::Warn("Mission bookkeeping failed: {}", e.what());
  }
  for (auto& [id, l] : L().list) if (l.mission) l.mission(t, v, true);
}
void WeaponDealtDamage(WeaponBase* w, float damage) {
  if (w && w->weaponProperty) w->weaponProperty->OnDealDamage(damage);
}
void WeaponGotKill(WeaponBase* w) {
  if (w && w->weaponProperty) w->weaponProperty->OnGetKill();
}
}  // namespace reports

namespace settings {
bool IsOn(std::string_view key) { return UserData::Is(key); }
}  // namespace settings

namespace progress {
int CurrentPlayingLevel() { return UserData::CurrentPlayingLevel(); }
int EquippingWeaponID() { return UserData::EquippingWeaponID(); }
int EquippingOutfitID() { return UserData::EquippingOutfitID(); }
bool HasWeapon(int weaponId) {
  GameManager* gm = GameManager::gInstance();
  return gm && gm->GetWeaponPrefab(weaponId) != nullptr;
}
int WeaponLevel(int weaponId) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* e = gm ? gm->GetWeaponPrefab(weaponId) : nullptr;
  return e ? e->property.PrefGetLevelWeapon() : 0;
}
int RandomWeaponSpawn(int minIndex, int maxIndex) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* e = gm ? gm->GetRandomWeaponSpawn(minIndex, maxIndex) : nullptr;
  return e ? e->property.id : -1;
}
const OutfitData* GetOutfitData(int outfitId) {
  GameManager* gm = GameManager::gInstance();
  return gm ? static_cast<const GameManager*>(gm)->GetOutfitData(outfitId) : nullptr;
}
const OutfitData* GetRandomOutfit(int maxId) {
  GameManager* gm = GameManager::gInstance();
  return gm ? gm->GetRandomOutfit(maxId) : nullptr;
}
std::vector<int> MapPoolIds(int styleID) {
  std::vector<int> ids;
  GameManager* gm = GameManager::gInstance();
  if (const auto* pool = gm ? gm->GetMapPools(styleID) : nullptr) {
    for (const auto& m : *pool) ids.push_back(m.id);
  }
  return ids;
}
bool HasMap(int styleID, int mapID) {
  GameManager* gm = GameManager::gInstance();
  return gm && gm->GetMapPrefab(styleID, mapID) != nullptr;
}
void ResetAllIngameStat() {
  if (GameManager* gm = GameManager::gInstance()) gm->ResetAllIngameStat();
}
void SetIngameStatLevel(int level) {
  if (GameManager* gm = GameManager::gInstance()) gm->SetIngameStatLevel(level);
}
bool PlayerHasFreeRevival() {
  float r = PlayerParameterManager::GetPlayerParameter(PlayerParameterManager::CharacterParameterType::revival,
                                                       nullptr, nullptr);
  return CharacterParameterRules::CanFreeRevival(r);
}
void SetLastMatchResult(int result) {
  QuickModeManager::stat.result = static_cast<QuickModeResult>(result);
}
}  // namespace progress

namespace service {
// Without the gateway (tools, tests) an advert is never shown: the game goes straight on.
void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  if (BridgeController* b = BridgeController::gInstance()) {
    b->pacing.ShowInterstitial(placement, [onClosed] {
      if (onClosed) onClosed();
    });
    return;
  }
  if (onClosed) onClosed();
}
void LogLevelStart(int level) {
  if (BridgeController* b = BridgeController::gInstance()) b->events.LogLevelStartWithParameter(level);
}
void LogLevelComplete(int level) {
  if (BridgeController* b = BridgeController::gInstance()) b->events.LogLevelCompleteWithParameter(level);
}
void LogLevelFail(int level) {
  if (BridgeController* b = BridgeController::gInstance()) b->events.LogLevelFailWithParameter(level);
}
void VibratePop() { device::Haptic(device::HapticPulse::Pop); }
void VibratePeek() { device::Haptic(device::HapticPulse::Peek); }
void LinkBannerToControls() {
  static bool linked = false;
  if (linked) return;
  linked = true;
  InputController::onControlsShown.Add([](bool shown) {
    BridgeController* b = BridgeController::gInstance();
    if (!b) return;
    if (shown) b->banner.ShowBanner(true, true);
    else b->banner.HideBanner();
  });
}
float BannerHeight() {
  BridgeController* b = BridgeController::gInstance();
  return b && b->banner.IsBannerShowing() ? b->banner.GetBannerHeightInPixels() : 0;
}
}  // namespace service

namespace missions {
void Load() { MissionManager::Load(); }
void RandomInGameMission() { MissionManager::RandomInGameMission(); }
}  // namespace missions

}  // namespace rb
