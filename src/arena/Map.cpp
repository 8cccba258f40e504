/*
 * Starts an arena and answers where things appear in it. OnStart picks the background and weather,
 * then freezes the pieces, which hold until UnfreezePlatform is called. Freezing and releasing
 * walk the same list, gathered on first use.
 */
#include "arena/Map.h"

#include "arena/BackgroundController.h"
#include "arena/WeatherSelector.h"
#include "engine/scene/GameObject.h"
#include "fight/DamageTypes.h"

namespace rb {

void Map::OnCreate() {
  if (!tweener) tweener = &transform();
}

void Map::OnStart() {
  if (BackgroundController* bg = BackgroundController::gInstance()) bg->SetBG(backgroundID);
  if (WeatherSelector* ws = WeatherSelector::gInstance(); ws && !weatherIDs.empty()) ws->SetWeatherAmong(weatherIDs);
  FreezePlatform();
}

Vec3 Map::GetSpawnPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(spawnPosition.size()) || !spawnPosition[index]) return {};
  return spawnPosition[index]->position() - Vec3(0, 1, 0);
}

Vec3 Map::GetWeaponDropPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(weaponDropPoints.size()) || !weaponDropPoints[index]) return {};
  return weaponDropPoints[index]->position();
}

Vec3 Map::GetCrateDropPosition(float t) const {
  // Without both ends of the line, t is ignored and crates start 8 above the map's origin.
  if (!crateDropStart || !crateDropEnd) return transform().position() + Vec3(0, 8, 0);
  return Vec3::Lerp(crateDropStart->position(), crateDropEnd->position(), t);
}

void Map::CollectFreezables() {
  // The search runs once, so a piece added under the map after the first freeze or release is not
  // in the list.
  if (collected_) return;
  collected_ = true;
  std::vector<Component*> all;
  gameObject().GetComponentsInChildren<Component>(all, true);
  for (Component* c : all) {
    if (auto* f = dynamic_cast<IFreezablePlatform*>(c)) _freezablePlatform.push_back(f);
  }
}

void Map::FreezePlatform() {
  CollectFreezables();
  for (IFreezablePlatform* f : _freezablePlatform) f->Freeze();
}

void Map::UnfreezePlatform() {
  CollectFreezables();
  for (IFreezablePlatform* f : _freezablePlatform) f->Unfreeze();
}

}  // namespace rb
