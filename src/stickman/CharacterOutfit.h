// Dresses a stickman: the costume pieces of an outfit drawn on its body parts.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace rb {

struct OutfitData;
class GameObject;

class CharacterOutfit : public Component {
 public:
  // Removes the last outfit's pieces and puts on this one's (none: the plain stickman).
  void SetOutfit(const OutfitData* outfit);
  const OutfitData* current() const { return current_; }
  int pieceCount() const { return static_cast<int>(pieces_.size()); }

 private:
  const OutfitData* current_ = nullptr;
  std::vector<Ref<GameObject>> pieces_;
};

}  // namespace rb
