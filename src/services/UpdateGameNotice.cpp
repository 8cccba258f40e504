/*
 * Draws the update notice and passes a tap on its button to the gateway; drawing and hit-testing
 * share one rectangle.
 */
#include "services/UpdateGameNotice.h"

#include "services/BridgeController.h"
#include "services/OverlayWidgets.h"

namespace rb {

// The 600 by 320 must stay equal to the size passed to Notice below.
RectF UpdateGameNotice::UpdateButton(Vec2 screen) const {
  const RectF p = overlay::CenteredPanel(screen, 600, 320);
  return {p.x + p.w * 0.25f, p.Bottom() - 100, p.w * 0.5f, 64};
}

void UpdateGameNotice::OnFrame() {
  if (overlay::Tapped(UpdateButton(overlay::ScreenSize()))) {
    // Without a gateway the tap does nothing.
    if (BridgeController* g = BridgeController::gInstance()) g->community.UpdateGame();
  }
}

void UpdateGameNotice::DrawOverlay(Canvas& c, float w, float h) {
  const Vec2 screen{w, h};
  overlay::Notice(c, screen, 0.85f, {600, 320}, "Update needed",
                  "A new version of Ragbrawl is ready.\nPlease update to keep playing.", 104);
  overlay::Button(c, UpdateButton(screen), overlay::kAccent, "Update");
}

}  // namespace rb
