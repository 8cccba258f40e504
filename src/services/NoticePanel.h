// A reusable notice pop-up: a text in a box that grows in over a dimmed background. In its
// no-internet mode it stays up after being closed until the gateway reports a connection.
#pragma once

#include <string>

#include "engine/runtime/Renderers.h"
#include "engine/time/Tween.h"

namespace rb {

class NoticePanel : public ScreenOverlay {
 public:
  bool canCache = true;       // false: the panel is destroyed when hidden
  float popupScale = 0;       // the box's scale ("popup")
  float bgAlpha = 0;          // the background's opacity ("bg")
  std::string contentTxt;     // the text shown
  bool noInternetObj = false; // this panel has a no-internet mode
  bool vfxNoInternet = false; // the no-internet effect is showing
  bool checkInternet = false; // show in the no-internet mode

  void Show();
  void Show(const std::string& content) {
    contentTxt = content;
    Show();
  }
  void Hide();

  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  void OnCreate() override { order = 900; }
  // Activating the panel's object shows it (the watchdog only switches objects on and off).
  void OnEnable() override {
    ScreenOverlay::OnEnable();
    if (!hiding_ && popupScale <= 0) Show();
  }
  void OnFrame() override;

 private:
  Routine WaitForInternet();
  RectF Box(Vec2 screen) const;
  TweenHandle scaleTween_, fadeTween_;
  bool showingNoInternet_ = false;
  bool hiding_ = false;
};

}  // namespace rb
