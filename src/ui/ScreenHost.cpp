#include "ui/ScreenHost.h"

#include "engine/ui/Screen.h"
#include "services/BridgeController.h"
#include "services/GameFacts.h"

namespace rb {

void ScreenView::EnsureBuilt(gui::Root& root) {
  if (built_) return;
  built_ = true;
  Build(root);
}

void ScreenHost::Add(ScreenView& view) {
  view.host_ = this;
  views_.emplace_back(&view);
}

void ScreenHost::Sync(gui::Screen& screen, bool showing) {
  if (showing && !screen.IsShown()) {
    if (gui::Widget* parent = screen.parent()) parent->BringToFront(&screen);
    screen.Show();
  } else if (!showing && screen.IsShown()) {
    screen.Hide();
  }
}

void ScreenHost::OnFrame() {
  // An advertisement over the game, or a screen that blocks it (no connection, an update
  // required), has the player's presses and keys; the screens under it take none.
  BridgeController* gateway = BridgeController::gInstance();
  takesInput = !GameFacts::Get().UiInputBlocked() &&
               !(gateway && gateway->AdsMediation && gateway->AdsMediation->IsFullscreenShowing());
  for (const Ref<ScreenView>& r : views_) {
    if (ScreenView* v = r.Get()) {
      v->EnsureBuilt(root());
      v->Refresh();
    }
  }
  gui::UiOverlay::OnFrame();
  for (const Ref<ScreenView>& r : views_) {
    if (ScreenView* v = r.Get()) v->Refresh();
  }
}

}  // namespace rb
