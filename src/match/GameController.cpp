#include "match/GameController.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/physics/Layers.h"
#include "engine/store/PersistentStore.h"
#include "fight/MissionCalls.h"
#include "fight/ProgressionCalls.h"
#include "progression/StoredNumbers.h"
#include "ui/SoundAndMusicController.h"

namespace rb {

int GameController::CurrentStyle() { return stored::ReadInt(stored::kCurrentStyle); }

void GameController::SetCurrentStyle(int value) {
  PersistentStore::Current().SetInt("CurrentStyle", value >= 0 && value < stored::kStyleCount ? value : 0);
}

std::vector<int> GameController::GetMapLeft(int styleID) {
  const std::string key = "MapLeft" + std::to_string(styleID);
  const std::string s = PersistentStore::Current().GetString(key, "");
  // A bag holds at most one id per arena of the pool; a longer one is damaged (and could
  // be millions of ids long), so reading stops at the first id too many.
  const size_t pool = progress::MapPoolIds(styleID).size();
  std::vector<int> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string_view piece(s.data() + start, (comma == std::string::npos ? s.size() : comma) - start);
    if (!piece.empty()) {
      if (out.size() == pool) {
        log::Warn("Profile key \"{}\" lists more arenas than style {} has ({}); reading it as empty", key, styleID,
                  pool);
        return {};
      }
      int v = 0;
      auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
      if (r.ec != std::errc() || r.ptr != piece.data() + piece.size()) v = 0;
      out.push_back(v);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

void GameController::SetMapLeft(int styleID, const std::vector<int>& ids) {
  std::string s;
  for (int id : ids) s += std::to_string(id) + ",";
  PersistentStore::Current().SetString("MapLeft" + std::to_string(styleID), s);
}

void GameController::LoadOnceTime() { missions::Load(); }

namespace {

// Takes ids out of the bag at random until one names an arena of the style; -1 when the
// bag runs out first. The bag is never longer than the style's pool.
int DrawArena(int style, std::vector<int>& bag) {
  Random& r = Random::Global();
  while (!bag.empty()) {
    int id = bag[r.Range(0, static_cast<int>(bag.size()))];
    bag.erase(std::find(bag.begin(), bag.end(), id));
    if (progress::HasMap(style, id)) return id;
  }
  return -1;
}

}  // namespace

Map* GameController::SpawnRandomMap() {
  int s = CurrentStyle();
  SetCurrentStyle(s + 1);
  std::vector<int> bag = GetMapLeft(s);
  Map* map = SpawnFromBag(s, bag);
  SetMapLeft(s, bag);
  return map;
}

Map* GameController::SpawnNextMap(ArenaRotation& rotation) {
  const int s = rotation.style >= 0 && rotation.style < stored::kStyleCount ? rotation.style : 0;
  rotation.style = (s + 1) % stored::kStyleCount;
  return SpawnFromBag(s, rotation.bags[static_cast<size_t>(s)]);
}

Map* GameController::SpawnFromBag(int s, std::vector<int>& bag) {
  const bool refilled = bag.empty();
  if (refilled) bag = progress::MapPoolIds(s);
  int chosen = DrawArena(s, bag);
  if (chosen < 0 && !refilled) {
    // Every id left named an arena that is gone (an older profile, changed content): a new
    // cycle of the style's arenas, once.
    bag = progress::MapPoolIds(s);
    chosen = DrawArena(s, bag);
  }
  if (chosen < 0) {
    log::Error("Style {} has no arena to place", s);
    return nullptr;
  }
  return arena::BuildMap(world(), s, chosen);
}

void GameController::SetCharacterLayer(GameObject& target, std::string_view layerName) {
  int l = LayerMask::NameToLayer(layerName);
  if (l < 0) {
    log::Error("No collision layer named '{}'", layerName);
    return;
  }
  SetCharacterLayer(target, l);
}

void GameController::SetCharacterLayer(GameObject& target, int layer) { target.SetLayerRecursively(layer); }

bool GameController::CanClick(const void* button) {
  if (std::find(_delayButtons.begin(), _delayButtons.end(), button) != _delayButtons.end()) return false;
  StartRoutine(ClickGuard(button));
  if (SoundAndMusicController* snd = SoundAndMusicController::gInstance()) snd->PlayClick();
  return true;
}

Routine GameController::ClickGuard(const void* button) {
  _delayButtons.push_back(button);
  co_await WaitRealSeconds(0.2f);
  std::erase(_delayButtons, button);
}

void GameController::DelayRepositionGrid(std::function<void()> reposition, float time) {
  StartRoutine(DelayedCall(std::move(reposition), time));
}

Routine GameController::DelayedCall(std::function<void()> f, float time) {
  co_await WaitRealSeconds(time);
  if (f) f();
}

}  // namespace rb
