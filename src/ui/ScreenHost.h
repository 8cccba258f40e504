// The one interface root of the game scene. Every screen drawn with the toolkit lives in
// it, so a pop-up is modal over all of them (a press on its mask reaches nothing under it)
// and the focus moves across screens as a player expects. Screen groups add views: each
// builds its widgets into the root once and, every frame, shows, hides and fills them from
// the screens' logic, before the root handles the input and once more after (a press may
// have closed a screen, and the next picture should say so already).
#pragma once

#include <vector>

#include "engine/scene/Object.h"
#include "engine/ui/UiOverlay.h"

namespace rb {

class ScreenHost;

class ScreenView : public Component {
 public:
  // Builds the view's widgets into the root's top layer (once, on first use).
  void EnsureBuilt(gui::Root& root);
  virtual void Refresh() = 0;
  ScreenHost* host() const { return host_; }

 protected:
  virtual void Build(gui::Root& root) = 0;

 private:
  friend class ScreenHost;
  ScreenHost* host_ = nullptr;
  bool built_ = false;
};

class ScreenHost : public gui::UiOverlay {
 public:
  // The view draws in this root from now on.
  void Add(ScreenView& view);
  // Shows a screen (bringing it to the front) or hides it, as its logic says.
  static void Sync(gui::Screen& screen, bool showing);

 protected:
  void OnFrame() override;

 private:
  std::vector<Ref<ScreenView>> views_;
};

}  // namespace rb
