#include "match/GameController.h"

#include <algorithm>
#include <charconv>

#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/physics/Layers.h"
#include "engine/store/PersistentStore.h"
#include "fight/MissionCalls.h"
#include "fight/ProgressionCalls.h"
#include "ui/SoundAndMusicController.h"

namespace rb {

int GameController::CurrentStyle() { return PersistentStore::Current().GetInt("CurrentStyle", 0); }

void GameController::SetCurrentStyle(int value) { PersistentStore::Current().SetInt("CurrentStyle", value < 5 ? value : 0); }

std::vector<int> GameController::GetMapLeft(int styleID) {
  std::string s = PersistentStore::Current().GetString("MapLeft" + std::to_string(styleID), "");
  std::vector<int> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string piece = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!piece.empty()) {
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

Map* GameController::SpawnRandomMap() {
  int s = CurrentStyle();
  SetCurrentStyle(s + 1);
  std::vector<int> bag = GetMapLeft(s);
  if (bag.empty()) bag = progress::MapPoolIds(s);
  int chosen = -1;
  Random& r = Random::Global();
  while (!bag.empty()) {
    int pos = r.Range(0, static_cast<int>(bag.size()));
    int id = bag[pos];
    bag.erase(std::find(bag.begin(), bag.end(), id));
    if (progress::HasMap(s, id)) {
      chosen = id;
      break;
    }
  }
  SetMapLeft(s, bag);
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
