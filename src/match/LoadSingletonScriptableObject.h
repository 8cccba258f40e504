// The scene piece that loads the game's data assets (the registry, then the missions) as
// soon as it is created, before the scene's other objects ask for them.
#pragma once

#include "engine/scene/Component.h"

namespace rb {

class LoadSingletonScriptableObject final : public Component {
 protected:
  void OnCreate() override;
};

}  // namespace rb
