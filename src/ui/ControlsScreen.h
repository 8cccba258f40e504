// The controls page of the settings: for each player and device (player 1 and 2 on the
// keyboard, players 1 to 4 on a pad) every action with the key or button that does it.
// Choosing an action waits for the new key or button (Escape, or the pad's Start or
// Back, gives up); one already in use swaps with the old one; "Reset to defaults" puts
// the page back. Every change is stored in the profile at once and the single player's
// controls follow it (they are player 1's).
#pragma once

#include <array>

#include "stickman/Bindings.h"
#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

class Input;

namespace gui {
class Button;
class Label;
class Popup;
}  // namespace gui

class ControlsUI : public PopupUI<ControlsUI> {
 public:
  struct Page {
    int player;
    bindings::Device device;
  };
  // The pages in order: player 1's keyboard and pad, player 2's keyboard and pad, players
  // 3 and 4's pads.
  static constexpr std::array<Page, 6> kPages = {{{1, bindings::Device::Keyboard},
                                                  {1, bindings::Device::Gamepad},
                                                  {2, bindings::Device::Keyboard},
                                                  {2, bindings::Device::Gamepad},
                                                  {3, bindings::Device::Gamepad},
                                                  {4, bindings::Device::Gamepad}}};

  int page = 0;
  // The action waiting for its new input, or -1.
  int listening = -1;
  // The last choice refused (a key the game keeps for itself), for the page to say so.
  bool refused = false;

  // Shows the page with the profile's bindings as they are now.
  void SShow() override;
  void HHide() override;
  const Page& CurrentPage() const { return kPages[static_cast<size_t>(page)]; }
  const bindings::BindingProfile& profile() const { return profile_; }
  // "Player 1 · Keyboard (left half)", ...
  static std::string PageTitle(const Page& p);

  void NextPage(int direction);
  // Waits for the action's new key or button (again: stops waiting).
  void ClickAction(int action);
  // What a key or pad button pressed while waiting does (the screen calls these with the
  // devices; tests too). False when nothing was waiting or the input was refused.
  bool TakeKey(Key key);
  bool TakePadButton(PadButton button);
  void ClickReset();
  void ClickBack() { HHide(); }

 protected:
  void OnFrame() override;

 private:
  bool Take(bindings::InputCode code);
  void Applied();
  bindings::BindingProfile profile_;
  bool armed_ = false;  // the press that started the wait is not its answer
};

// Draws the page in the scene's interface root.
class ControlsScreenView : public ScreenView {
 public:
  gui::Popup& popup();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Popup* popup_ = nullptr;
  gui::Label* pageTitle_ = nullptr;
  gui::Label* note_ = nullptr;
  std::array<gui::Button*, bindings::kActionCount> keys_{};
  std::array<gui::Label*, bindings::kActionCount> extras_{};
};

}  // namespace rb
