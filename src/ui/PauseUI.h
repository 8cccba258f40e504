// The pause of a match as logic: Escape, the pad's Start and the in-game settings button
// pause it, and so does the window losing the focus or being minimised; only the player
// resumes (Resume, Escape or B on the card, Start again). While paused the game clock is
// held (physics, timed routines, the countdown stand still; the time scale set before comes
// back), the effects and the music hold where they are, and neither the on-screen controls
// nor the autopilot press anything. The card offers Resume, Settings and Quit to menu.
//
// A match pauses while it is fought, at its weapon choice and at the revival offer, never
// during the loading, the menu, the match's end or the end screen. The pause card takes no
// state of the screen machine: the settings opened from it take Setting and give the
// match's state back on closing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/input/Input.h"
#include "ui/GameUI.h"

namespace rb {

class PauseUI : public PopupUI<PauseUI> {
 public:
  // Set by the match: whether a match is on that may pause now (not decided yet), leaving it
  // for the menu, and (for pictures of the card) a match started at its first frame.
  std::function<bool()> matchPausable;
  std::function<void()> quitToMenu;
  std::function<void()> startMatch;

  // True when pausing would pause something now.
  bool CanPause() const;
  // Pauses when it can; false otherwise. Asked during a match at a moment it cannot pause (a
  // wave's end), it pauses as soon as it can, unless the match leaves its screens first.
  bool Pause();
  bool PausePending() const { return pending_; }
  void HHide() override;  // resumes
  void ClickResume();
  void ClickSettings();
  void ClickQuit();

  // True while a match is paused (for the controls and the autopilot).
  static bool GamePaused();
  // The control that pauses and resumes (the pad's Start).
  static constexpr const char* kControl = "Pause";

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void Hold(bool on);
  bool InMatchScreens() const;
  bool pending_ = false;
  ControlId control_;
  Input* input_ = nullptr;  // where the listeners below were added
  uint64_t focusListener_ = 0, awayListener_ = 0;
  char resumeButton_ = 0, settingsButton_ = 0, quitButton_ = 0;  // the click guard's tokens
};

}  // namespace rb
