// The scene controller that fills the player-parameter store once per process, when the
// first scene that holds it starts. Later scenes' loaders find the work done.
#pragma once

#include "engine/scene/Singleton.h"

namespace rb {

class DataLoader : public Singleton<DataLoader> {
 protected:
  void LoadOnceTime() override;
};

}  // namespace rb
