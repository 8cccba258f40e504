/*
 * Starts one background scene load and turns its progress into a bar width each frame until it is
 * done.
 */
#include "ui/GameLoader.h"

#include <cmath>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "progression/UserData.h"

namespace rb {

std::string GameLoader::SceneToLoad() { return PersistenData::TutorialCompleted() ? "Gameplay" : "Tutorial"; }

void GameLoader::OnStart() { op_ = world().scenes().LoadSceneAsync(SceneToLoad()); }

void GameLoader::OnFrame() {
  if (!op_ || op_->isDone) return;
  // Progress 0.125 gives 112.5, which becomes 112.
  sprLoadWidth = static_cast<float>(std::nearbyint(op_->progress * kFullWidth));  // half to even
}

}  // namespace rb
