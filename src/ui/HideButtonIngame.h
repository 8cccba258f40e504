// A list of in-game buttons with a hidden flag, kept on the match's screen object for the
// tools that film the game without its controls. The game itself never reads it.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace rb {

class HideButtonIngame : public Component {
 public:
  std::vector<Ref<GameObject>> buttonIngames;
  bool isHide = false;
};

}  // namespace rb
