// Dresses a stickman: the costume pieces of its outfit (hats, masks, capes, armour) drawn
// on its body parts, following them as they move and turning with the stickman.
#pragma once

#include <map>
#include <string>

#include "engine/runtime/Renderers.h"
#include "engine/scene/Component.h"

namespace rb {

struct OutfitData;
class CharacterRenderer;
class CharacterRotation;
class OutfitLayer;

class CharacterOutfit : public Component {
 public:
  // Body parts by costume anchor name ("head", "torso", "handL", ...).
  std::map<std::string, Transform*> anchors;
  CharacterRotation* rotation = nullptr;
  CharacterRenderer* body = nullptr;
  OutfitLayer* back = nullptr;   // drawn behind the body's lines
  OutfitLayer* front = nullptr;  // and over them

  // Puts on this outfit (none, or one without pieces: the plain stickman).
  void SetOutfit(const OutfitData* outfit);
  const OutfitData* current() const { return current_; }
  int pieceCount() const;

 private:
  const OutfitData* current_ = nullptr;
};

class OutfitLayer : public Renderer {
 public:
  CharacterOutfit* outfit = nullptr;
  bool frontLayer = true;
  void Draw(RenderContext& ctx) override;
};

}  // namespace rb
