// The blocking connection-error screen: while the game requires a connection and has none,
// it covers the screen, blocks the interface and holds the game clock (the game stands
// still) until a check finds the connection again ("Try again" runs one).
#pragma once

#include "core/Event.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class UIConnectionError : public ScreenOverlay {
 public:
  void DisplayPanelConnectionError(bool enable);
  void OnChangeState();
  void OnClickButtonTryAgain();
  bool IsPanelShown() const { return shown_; }

  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  Routine Subscribe();
  RectF TryAgainButton(Vec2 screen) const;
  bool shown_ = false;
  EventSubscription<> onConnect_, onDisconnect_;
};

}  // namespace rb
