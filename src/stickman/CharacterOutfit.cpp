#include "stickman/CharacterOutfit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

void CharacterOutfit::SetOutfit(const OutfitData* outfit) {
  for (auto& p : pieces_) {
    if (GameObject* g = p.Get()) world().Destroy(g);
  }
  pieces_.clear();
  current_ = outfit;
}

}  // namespace rb
