// The forced-update notice: shown over everything when this version of the game is not on
// the allowed list; its button opens the store page.
#pragma once

#include "engine/runtime/Renderers.h"

namespace rb {

class UpdateGameNotice : public ScreenOverlay {
 public:
  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  void OnCreate() override { order = 1100; }
  void OnFrame() override;

 private:
  RectF UpdateButton(Vec2 screen) const;
};

}  // namespace rb
