// The game scene's general controller: picks and places the next arena (every arena of a
// style before any repeats, the styles in turn; a bag whose arenas are all gone starts a
// new cycle at once), puts stickmen on their collision layers, and guards buttons against
// double clicks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/scene/Singleton.h"

namespace rb {

class Map;

class GameController : public Singleton<GameController> {
 public:
  // The style of the next arena, 0 to 4; a stored style outside that reads as 0.
  static int CurrentStyle();
  static void SetCurrentStyle(int value);
  // The arenas of the style not yet shown in this cycle. A stored bag with more ids than
  // the style has arenas is damaged and reads as empty (one log line).
  static std::vector<int> GetMapLeft(int styleID);
  static void SetMapLeft(int styleID, const std::vector<int>& ids);

  Map* SpawnRandomMap();
  void SetCharacterLayer(GameObject& target, std::string_view layerName);
  void SetCharacterLayer(GameObject& target, int layer);
  // Each button accepts at most one click per 0.2 s of real time.
  bool CanClick(const void* button);
  void DelayRepositionGrid(std::function<void()> reposition, float time);

 protected:
  void LoadOnceTime() override;

 private:
  Routine ClickGuard(const void* button);
  Routine DelayedCall(std::function<void()> f, float time);
  // Buttons locked now. The controller's own, so a lock ends with the scene that made it
  // (a static list kept a button locked for good when the scene went mid-delay, and a new
  // scene's button at the same address never passed again).
  std::vector<const void*> _delayButtons;
};

}  // namespace rb
