// The settings pop-up and the pause card drawn with the toolkit in the scene's interface root
// (laid out in content/ui/settings_screens.json): SettingsScreensView shows each while its
// logic (SettingsUI, PauseUI) says it shows, fills it from the profile and wires its controls
// to the logic's operations. Escape with no screen to take it pauses the match.
#pragma once

#include <vector>

#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Popup;
class Slider;
class Toggle;
}  // namespace gui

class SettingsScreensView : public ScreenView {
 public:
  gui::Popup& settings();
  gui::Popup& pause();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  struct Choice {
    gui::Button* button;
    int value;
  };
  struct Setting {
    gui::Toggle* toggle;
    std::string key;
  };
  gui::Popup* settings_ = nullptr;
  gui::Popup* pause_ = nullptr;
  gui::Button* quit_ = nullptr;
  gui::Button* developer_ = nullptr;  // shown with --dev
  gui::Slider* music_ = nullptr;
  gui::Slider* sound_ = nullptr;
  std::vector<Setting> toggles_;
  std::vector<Choice> caps_, styles_;
};

}  // namespace rb
