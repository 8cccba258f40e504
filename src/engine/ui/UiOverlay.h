// A scene component that owns a widget root: it runs the root every frame (with the
// program's input, in real time) and draws it over the world. Screens derive from it, or
// add their widgets to root().top().
#pragma once

#include <memory>

#include "engine/runtime/Renderers.h"
#include "engine/ui/Root.h"

namespace rb::gui {

class UiOverlay : public ScreenOverlay {
 public:
  Root& root();
  // False: the root runs without the program's input (something over it has the player's
  // attention), as if nothing were pressed.
  bool takesInput = true;
  void DrawOverlay(Canvas& canvas, float screenW, float screenH) override;

 protected:
  // Derived screens do their own work first, then call this.
  void OnFrame() override;

 private:
  std::unique_ptr<Root> root_;
  float w_ = 0, h_ = 0;  // the size last drawn at
};

}  // namespace rb::gui
