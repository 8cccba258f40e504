// The match's links to the profile, the registry, the services and the missions.
#include <cstdint>
#include <map>
#include <vector>

#include "core/Event.h"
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
#include "progression/OutfitData.h"
#include "progression/UserData.h"
#include "services/BridgeController.h"
#include "stickman/InputController.h"
#include "weapons/WeaponBase.h"

namespace rb {

namespace reports {
namespace {
// The listeners, as events: one may leave (or another join) while a report is delivered.
struct Listeners {
  // Each event hands out its own id on Add, and those ids are what RemoveListener needs later.
  Event<IngameStatType, int, bool> ingameStat;
  Event<AchievementType, int, bool> achievement;
  Event<MissionType, int64_t, bool> mission;
  struct Joined {
    // Zero means the listener gave no function for that event, so there is nothing to take out on
    // removal.
    uint64_t ingameStat = 0, achievement = 0, mission = 0;
  };
  // Ties the single id given to the caller to the up to three event ids behind it.
  std::map<int, Joined> joined;
  // Counts up and is not reused, so an old id cannot remove a later listener.
  int next = 1;
};
Listeners& L() {
  static Listeners l;
  return l;
}
}  // namespace
int AddListener(Listener l) {
  Listeners& all = L();
  Listeners::Joined j;
  // An empty function is left out, because invoking an empty std::function throws. A listener with
  // only a mission function ends up with ids such as 0, 0 and 4.
  if (l.ingameStat) j.ingameStat = all.ingameStat.Add(std::move(l.ingameStat));
  if (l.achievement) j.achievement = all.achievement.Add(std::move(l.achievement));
  if (l.mission) j.mission = all.mission.Add(std::move(l.mission));
  const int id = all.next++;
  all.joined[id] = j;
  return id;
}
void RemoveListener(int id) {
  Listeners& all = L();
  auto it = all.joined.find(id);
  // An unknown id, or one removed before, is ignored, so removing twice does no harm.
  if (it == all.joined.end()) return;
  if (it->second.ingameStat) all.ingameStat.Remove(it->second.ingameStat);
  if (it->second.achievement) all.achievement.Remove(it->second.achievement);
  if (it->second.mission) all.mission.Remove(it->second.mission);
  all.joined.erase(it);
}
void AddIngameStatValue(IngameStatType t, int v) {
  if (GameManager* gm = GameManager::gInstance()) gm->AddIngameStatValue(t, v);
  // The last argument tells listeners how to read the number: false is an amount to add, true is
  // the new value. Adding 2 kills arrives as (Kill, 2, false), setting them to 2 as (Kill, 2,
  // true).
  L().ingameStat.Invoke(t, v, false);
}
void SetIngameStatValue(IngameStatType t, int v) {
  if (GameManager* gm = GameManager::gInstance()) gm->SetIngameStatValue(t, v);
  L().ingameStat.Invoke(t, v, true);
}
void AddAchievementWeaponProgress(AchievementType t, int a) {
  // Only the owner's bookkeeping is inside the try. The listeners are called after it, so they
  // hear the report even when the owner threw or there is no registry.
  try {
    if (GameManager* gm = GameManager::gInstance()) gm->AddAchievementWeaponProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Weapon achievement bookkeeping failed: {}", e.what());
  }
  L().achievement.Invoke(t, a, false);
}
void SetAchievementWeaponProgress(AchievementType t, int a) {
  try {
    if (GameManager* gm = GameManager::gInstance()) gm->SetAchievementWeaponProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Weapon achievement bookkeeping failed: {}", e.what());
  }
  L().achievement.Invoke(t, a, true);
}
void AddMissionProgress(MissionType t, int64_t a) {
  try {
    // The mission manager is called statically, so unlike the achievements there is no instance to
    // test for first.
    MissionManager::AddMissionProgress(t, a);
  } catch (const std::exception& e) {
    log::Warn("Mission bookkeeping failed: {}", e.what());
  }
  L().mission.Invoke(t, a, false);
}
void SetMissionProgress(MissionType t, int64_t v) {
  try {
    MissionManager::SetMissionProgress(t, v);
  } catch (const std::exception& e) {
    log::Warn("Mission bookkeeping failed: {}", e.what());
  }
  L().mission.Invoke(t, v, true);
}
void WeaponDealtDamage(WeaponBase* w, float damage) {
  // A hit may come with no weapon, or with one that carries no property; neither earns experience.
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
int EquippingOutfitID() { return WornOutfitID(); }
// Like the other registry queries here, this answers as for an unknown id while no GameManager
// exists: false, 0, -1, null or an empty list, depending on the return type.
bool HasWeapon(int weaponId) {
  GameManager* gm = GameManager::gInstance();
  return gm && gm->GetWeaponPrefab(weaponId) != nullptr;
}
bool OwnsWeapon(int weaponId) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* e = gm ? gm->GetWeaponPrefab(weaponId) : nullptr;
  // Being in the registry is not enough; the weapon's own stored record decides whether the player
  // has it.
  return e && e->property.PrefHasWeapon();
}
int WeaponLevel(int weaponId) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* e = gm ? gm->GetWeaponPrefab(weaponId) : nullptr;
  return e ? e->property.PrefGetLevelWeapon() : 0;
}
int RandomWeaponSpawn(int minIndex, int maxIndex) {
  GameManager* gm = GameManager::gInstance();
  WeaponEntry* e = gm ? gm->GetRandomWeaponSpawn(minIndex, maxIndex) : nullptr;
  // The bounds are catalogue positions but the result is the weapon's id, so it must not be used
  // as a position again.
  return e ? e->property.id : -1;
}
const OutfitData* GetOutfitData(int outfitId) {
  GameManager* gm = GameManager::gInstance();
  // The cast makes the call go to the const version of GetOutfitData, which fits the read-only
  // pointer returned.
  return gm ? static_cast<const GameManager*>(gm)->GetOutfitData(outfitId) : nullptr;
}
const OutfitData* GetRandomOutfit(int maxId) {
  GameManager* gm = GameManager::gInstance();
  return gm ? gm->GetRandomOutfit(maxId) : nullptr;
}
std::vector<int> MapPoolIds(int styleID) {
  std::vector<int> ids;
  GameManager* gm = GameManager::gInstance();
  // A style without a pool gives a null pointer and leaves the list empty. Callers such as
  // GameController::GetMapLeft use the list's size as the limit for a stored bag, so each arena
  // must appear here exactly as the pool holds it.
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
  // The parameter arrives as a float, and the rule that turns it into yes or no is kept with the
  // other parameter rules.
  return CharacterParameterRules::CanFreeRevival(r);
}
void SetLastMatchResult(int result) {
  // The end screen's reward computation reads this same stat, so the result has to be set before
  // that screen credits the match. The number is cast without a range check; callers must keep to
  // 0, 1 or 2.
  QuickModeManager::stat.result = static_cast<QuickModeResult>(result);
}
}  // namespace progress

namespace service {
// Without the gateway (tools, tests) an advert is never shown: the game goes straight on.
void ShowInterstitial(const std::string& placement, std::function<void()> onClosed) {
  if (BridgeController* b = BridgeController::gInstance()) {
    // The wrapper lets callers pass an empty function: the pacing always gets something it can
    // call, and the test happens when the advert is done.
    b->pacing.ShowInterstitial(placement, [onClosed] {
      if (onClosed) onClosed();
    });
    return;
  }
  // Here the callback runs before this function returns, so a caller must have finished its own
  // state changes before asking for the advert.
  if (onClosed) onClosed();
}
void LogLevelStart(int level) {
  // Without the gateway the level events are dropped, not queued for later.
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
  // Lives as long as the process, because a second handler on the same event would show and hide
  // the banner twice for each change.
  static bool linked = false;
  if (linked) return;
  linked = true;
  InputController::onControlsShown.Add([](bool shown) {
    // Looked up on each change instead of being captured, so the link can be made before the
    // gateway exists and holds no pointer to one that is gone.
    BridgeController* b = BridgeController::gInstance();
    if (!b) return;
    if (shown) b->banner.ShowBanner(true, true);
    else b->banner.HideBanner();
  });
}
float BannerHeight() {
  BridgeController* b = BridgeController::gInstance();
  // The condition groups as (b and showing), so a missing gateway gives 0 without being
  // dereferenced.
  return b && b->banner.IsBannerShowing() ? b->banner.GetBannerHeightInPixels() : 0;
}
}  // namespace service

namespace missions {
void Load() { MissionManager::Load(); }
void RandomInGameMission() { MissionManager::RandomInGameMission(); }
}  // namespace missions

}  // namespace rb
