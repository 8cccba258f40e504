// The on-screen buttons of a versus's touch player (one at most: the mouse and touch are
// one device): the arrows, jump, attack and throw of the single player's buttons, pressing
// that player's own controls only. No power-ups in a versus.
#pragma once

#include <string>
#include <vector>

#include "arena/CameraFit.h"
#include "engine/runtime/Renderers.h"

namespace rb {

class VersusTouchControls : public ScreenOverlay {
 public:
  static constexpr int kSource = 4343;  // its virtual presses
  // What the buttons keep clear of the arena on a screen of this size.
  static ScreenRoom Room(float screenW, float screenH);
  // The seat they play for, or -1 when nobody plays by touch (or no round is on).
  static int Seat();
  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ReleaseAll();
  float w_ = 1280, h_ = 720;
  std::vector<std::string> held_;  // the controls held now (full names)
};

}  // namespace rb
