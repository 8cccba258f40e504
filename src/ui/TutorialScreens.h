// The tutorial's screens on the interface toolkit: a card at the top for each step that says
// what to press on the device in use (keys on a keyboard, buttons on a gamepad, the
// on-screen controls on a touch screen), an arrow and a ring pointing at the control to
// press or at what to go for in the arena, and the completion pop-up. Laid out in
// content/ui/tutorial.json, with the texts of every step and device.
//
// TutorialScreensView shows each card while the tutorial's panel logic (TutorialPanels)
// says it shows, and wires the Skip and the pop-up's button to their operations.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "ui/DeviceInUse.h"
#include "ui/ScreenHost.h"
#include "ui/TutorialPanels.h"

namespace rb {

namespace gui {
class Button;
class Label;
class Popup;
class Screen;
}  // namespace gui

class KeyChips;
class TutorialPointer;

// What one panel says, per device.
struct TutorialText {
  struct Line {
    std::string title, text;
    std::vector<std::string> keys;  // keycaps to draw
    bool pad = false;               // the keys are a pad's buttons
  };
  Line base;
  std::optional<Line> keyboard, gamepad, touch, stick;  // stick: touch with the stick
  std::vector<std::string> point;  // the controls whose buttons the arrow points at on touch
  // The line for a device (with the stick in use or not); what a device lacks comes from base.
  Line For(PromptDevice device, bool stick) const;
};

// The keycaps to draw for a line's keys: one written as an action's name in braces
// ("{Attack}") becomes the keys (or, for a pad's line, the buttons) player 1 has for it in
// the profile now, so the cards follow the controls page; others are drawn as written.
std::vector<std::string> BoundKeycaps(const std::vector<std::string>& keys, bool pad);

class TutorialScreensView : public ScreenView {
 public:
  gui::Screen& panel(TutorialPanel p);
  gui::Popup& complete();
  gui::Button& skip();
  const TutorialText& text(TutorialPanel p) const { return texts_[static_cast<size_t>(p)]; }
  // The targets the arrow points at now (screen px): centre and radius.
  struct Target {
    Vec2 center;
    float radius;
  };
  const std::vector<Target>& targets() const { return targets_; }
  PromptDevice device() const { return device_.current(); }
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  struct PanelWidgets {
    gui::Screen* screen = nullptr;
    gui::Widget* card = nullptr;
    float cardHeight = 0;  // as authored, with the row of keys
    float keysHeight = 0;  // what the card loses when there are no keys to show
    float cardY = 0;       // as authored
    gui::Label* title = nullptr;
    gui::Label* text = nullptr;
    KeyChips* keys = nullptr;
  };
  void Fill(TutorialPanel p, const TutorialPanels& logic);
  void FindTargets(const TutorialPanels& logic);

  std::array<PanelWidgets, TutorialPanels::kCount> panels_{};
  std::array<TutorialText, TutorialPanels::kCount> texts_{};
  gui::Popup* complete_ = nullptr;
  gui::Button* skip_ = nullptr;
  TutorialPointer* pointer_ = nullptr;
  std::vector<Target> targets_;
  DeviceInUse device_;
};

}  // namespace rb
