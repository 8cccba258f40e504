/*
 * Shows and hides a full screen, setting the flag before raising the event, so listeners already
 * read the new state.
 */
#include "ui/GameUI.h"

namespace rb {

void GameUI::SShow() {
  if (IsShow) return;
  if (debug) log::Info("Show: {}", gameObject().name);
  IsShow = true;
  onShow.Invoke();
}

void GameUI::HHide() {
  if (!IsShow) return;
  if (debug) log::Info("Hide: {}", gameObject().name);
  IsShow = false;
  onHide.Invoke();
}

void GameUI::ClickBack() {
  if (App::CanClick(this, 0.1f)) HHide();
}

}  // namespace rb
