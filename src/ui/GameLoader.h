// The small stand-alone loader: on start it loads "Gameplay" once the profile says the
// tutorial was completed ("TutorialCompleted"), else "Tutorial", in the background, and
// widens its bar with the load's progress (900 px when done). The game's own start goes
// through the loading splash instead (LoadingManager); this serves scenes that need no
// services.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace rb {

struct SceneLoad;

class GameLoader : public Component {
 public:
  static constexpr float kFullWidth = 900;
  float sprLoadWidth = 0;  // the bar's width (px), progress x 900 rounded half to even

  static std::string SceneToLoad();
  const std::shared_ptr<SceneLoad>& load() const { return op_; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  std::shared_ptr<SceneLoad> op_;
};

}  // namespace rb
