#include "stickman/AIController.h"

#include "stickman/CharacterInformation.h"

namespace rb {

void AIController::RegisterEnemies(const std::vector<CharacterInformation*>& inputList) {
  listEnemy.clear();
  for (CharacterInformation* c : inputList) listEnemy.emplace_back(c);
}

}  // namespace rb
