// The brain of a computer-controlled stickman.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace rb {

class CharacterInformation;

class AIController : public Component {
 public:
  std::vector<Ref<CharacterInformation>> listEnemy;
  float startDelay = 2;
  Ref<CharacterInformation> targetEnemy;

  void RegisterEnemies(const std::vector<CharacterInformation*>& inputList);
  void ResetDelay() { startDelay = 1; }
  void ResetTarget() { targetEnemy.Reset(); }
};

}  // namespace rb
