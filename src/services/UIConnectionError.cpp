/*
 * Turns the connectivity checker's online and offline events into a hold on the game clock and a
 * block on interface input. The events and the teardown meet in DisplayPanelConnectionError, where
 * shown_ records that this screen has its hold, so taking and releasing stay paired. Drawing and
 * tap handling read the same flag and share one button rectangle.
 */
#include "services/UIConnectionError.h"

#include "engine/scene/World.h"
#include "services/BridgeController.h"
#include "services/ConnectInternetManager.h"
#include "services/GameFacts.h"
#include "services/OverlayWidgets.h"

namespace rb {

void UIConnectionError::OnCreate() { order = 1000; }  // above every other screen

void UIConnectionError::OnStart() { StartRoutine(Subscribe()); }

// The checker may come up later than this screen, so subscribing waits until it exists.
Routine UIConnectionError::Subscribe() {
  co_await WaitUntil([] { return ConnectInternetManager::gInstance() != nullptr; });
  ConnectInternetManager* m = ConnectInternetManager::gInstance();
  onConnect_ = EventSubscription<>(m->onConnectInternet, [this] { OnChangeState(); });
  onDisconnect_ = EventSubscription<>(m->onDisconnectInternet, [this] { OnChangeState(); });
}

void UIConnectionError::OnDestroyed() {
  onConnect_.Reset();
  onDisconnect_.Reset();
  if (shown_) DisplayPanelConnectionError(false);  // never leave the game frozen behind a gone screen
}

// Asks the checker for its present state, whichever of the two events fired; with no checker the
// game counts as offline.
void UIConnectionError::OnChangeState() {
  ConnectInternetManager* m = ConnectInternetManager::gInstance();
  DisplayPanelConnectionError(!(m && m->isOnline));
}

void UIConnectionError::DisplayPanelConnectionError(bool enable) {
  BridgeController* g = BridgeController::gInstance();
  if (!enable) {
    // Only this screen's hold goes: an online report must not end the pause card's stop
    // or change a slow motion's time scale.
    if (!shown_) return;
    shown_ = false;
    world().time().ReleaseClock(this);
    GameFacts::Get().SetUiInputBlocked(false);
    return;
  }
  // Both the configuration and the level check must ask for a connection; without a gateway
  // neither can be asked, so nothing is shown.
  if (!g || !g->config.InternetRequire() || !g->CheckLevelInternetRequire()) return;
  if (shown_) return;
  shown_ = true;
  GameFacts::Get().SetUiInputBlocked(true);
  world().time().HoldClock(this);
}

void UIConnectionError::OnClickButtonTryAgain() {
  if (ConnectInternetManager* m = ConnectInternetManager::gInstance()) m->Check();
}

// The 560 by 320 must match the notice in DrawOverlay, or taps would miss the visible button.
RectF UIConnectionError::TryAgainButton(Vec2 screen) const {
  RectF p = overlay::CenteredPanel(screen, 560, 320);
  return {p.x + p.w * 0.25f, p.Bottom() - 100, p.w * 0.5f, 64};
}

void UIConnectionError::OnFrame() {
  if (!shown_) return;
  ConnectInternetManager* m = ConnectInternetManager::gInstance();
  // Taps are ignored while a check is running, so a second one is not started on top of it.
  if (overlay::Tapped(TryAgainButton(overlay::ScreenSize())) && !(m && m->checking())) OnClickButtonTryAgain();
}

void UIConnectionError::DrawOverlay(Canvas& c, float w, float h) {
  if (!shown_) return;
  const Vec2 screen{w, h};
  overlay::Notice(c, screen, 0.75f, {560, 320}, "No connection", "Connect to the internet to keep playing.", 110);
  ConnectInternetManager* m = ConnectInternetManager::gInstance();
  overlay::Button(c, TryAgainButton(screen), overlay::kGreen, m && m->checking() ? "Checking..." : "Try again");
}

}  // namespace rb
