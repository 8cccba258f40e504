// The scene guard the screens ask for (ui/SceneClickGuard.h), on the scene controller.
#include "ui/SceneClickGuard.h"

#include "match/GameController.h"
#include "ui/App.h"

namespace rb::screens {

bool SceneCanClick(const void* button) {
  if (GameController* gc = GameController::gInstance()) return gc->CanClick(button);
  return App::CanClick(button, 0.2f);
}

}  // namespace rb::screens
