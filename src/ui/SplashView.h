// The loading splash as the player sees it: the game's name large over the living backdrop
// of an arena (its sky, scenery and weather), the "Loading" text running and the progress
// bar with its percentage, all read from the LoadingManager every frame. LoadUIAsyncView
// draws the small progress pop-up of the later loads.
#pragma once

#include "engine/ui/UiOverlay.h"

namespace rb {

namespace gui {
class Label;
class ProgressBar;
class Screen;
class Popup;
}  // namespace gui

class SplashView : public gui::UiOverlay {
 public:
  gui::Screen& screen();
  gui::ProgressBar& bar() { return *bar_; }
  gui::Label& loading() { return *loading_; }
  gui::Label& percent() { return *percent_; }

 protected:
  void OnFrame() override;

 private:
  void Build();
  gui::Screen* screen_ = nullptr;
  gui::Label* title_ = nullptr;
  gui::Label* loading_ = nullptr;
  gui::Label* percent_ = nullptr;
  gui::ProgressBar* bar_ = nullptr;
};

class LoadUIAsyncView : public gui::UiOverlay {
 protected:
  void OnFrame() override;

 private:
  gui::Popup* popup_ = nullptr;
  gui::ProgressBar* bar_ = nullptr;
};

}  // namespace rb
