// What the match asks of the player's profile and the game-data registry.
#pragma once

#include <string>
#include <vector>

namespace rb {
struct OutfitData;
}

namespace rb::progress {

int CurrentPlayingLevel();
int EquippingWeaponID();
int EquippingOutfitID();
// A weapon kind known to the registry (its definition is what the weapon builder uses).
bool HasWeapon(int weaponId);
// The player owns it (a stored level): only an owned weapon is handed out as the equipped one.
bool OwnsWeapon(int weaponId);
int WeaponLevel(int weaponId);  // the player's level of that weapon (0 if unknown)
// Random weapon id whose catalogue position lies in [minIndex, maxIndex]; -1 for none.
int RandomWeaponSpawn(int minIndex, int maxIndex);
const OutfitData* GetOutfitData(int outfitId);
const OutfitData* GetRandomOutfit(int maxId);
// Arena ids of a visual style (0..4) in pool order; empty for an unknown style.
std::vector<int> MapPoolIds(int styleID);
// True when the style's pool has an arena with that id.
bool HasMap(int styleID, int mapID);
void ResetAllIngameStat();
void SetIngameStatLevel(int level);
// The player's parameter "revival" is 1 (the free-revival talent is owned).
bool PlayerHasFreeRevival();
void SetLastMatchResult(int result);  // 0 none, 1 win, 2 lose

}  // namespace rb::progress
