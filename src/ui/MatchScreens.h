// The screens around a match: the pre-game weapon choice, the paid revival offer and the
// end screen. Each can be driven by touches, the keyboard or a gamepad, or by calling its
// button operations (the autopilot and the tests do).
//
// The three are pop-ups of the interface toolkit laid out in content/ui/match_screens.json;
// MatchScreensView shows each while its screen says it is showing and wires its buttons
// to the screen's operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Singleton.h"
#include "ui/GameUI.h"
#include "engine/ui/UiOverlay.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Counter;
class Label;
class Popup;
class ProgressBar;
}  // namespace gui

// The weapon choice before a match: Fight closes it and the match goes on.
class ChooseWeaponPregameUI : public PopupUI<ChooseWeaponPregameUI> {
 public:
  ChooseWeaponPregameUI() { popupState = GameUIState::PreGame; }
  // Shows it; `onHide` runs once it closes.
  void SShow(std::function<void()> onHide);
  void SShow() override { PopupUI::SShow(); }
  void HHide() override;
  void ClickFight();

 private:
  std::function<void()> onHide_;
};

// The paid revival offer when the player's stickman dies.
class RevivalUI_Rewarded : public PopupUI<RevivalUI_Rewarded> {
 public:
  RevivalUI_Rewarded() { popupState = GameUIState::Revival; }
  float countdown = 5;  // seconds to decide
  float timeLeft = 0;
  // b: revive the player (true) or not.
  void SShow(std::function<void(bool)> onHide);
  void SShow() override { PopupUI::SShow(); }
  void HHide() override;  // closes with "revived"
  void ClickWatchVideo();
  void ClickNoThanks();

 protected:
  void OnFrame() override;

 private:
  void Close(bool revived);
  std::function<void(bool)> onHide_;
};

// The end of a match: what it paid, the video bonus, Continue and Home.
class EndGameUI : public GameUI {
 public:
  // The state machine's end screen, or null.
  static EndGameUI* gInstance();
  int64_t totalCoin = 0;
  int totalExp = 0;
  bool won = false;
  bool videoTaken = false;
  void SShow() override;
  void ClickWatchVideo();
  void ClickContinue();
  void ClickHome();
  // Set by whoever credits rewards: turns the match's statistics into coins and
  // experience (and credits them), and the video bonus.
  std::function<void(EndGameUI&)> creditRewards;
  std::function<void(EndGameUI&)> onVideoWatched;
  // Set by the match: Continue plays the next match, Home leaves it.
  std::function<void()> onContinue;
  std::function<void()> onHome;
};

// Draws the three in the scene's interface root and wires their buttons.
class MatchScreensView : public ScreenView {
 public:
  // The pop-ups, built from the layout file on first use (what it lacks is made plain).
  gui::Popup& pregame();
  gui::Popup& revival();
  gui::Popup& endgame();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Popup* pregame_ = nullptr;
  gui::Popup* revival_ = nullptr;
  gui::Popup* endgame_ = nullptr;
  gui::Label* count_ = nullptr;
  gui::ProgressBar* timer_ = nullptr;
  gui::Label* title_ = nullptr;
  gui::Counter* coins_ = nullptr;
  gui::Counter* exp_ = nullptr;
  gui::Button* video_ = nullptr;
};

}  // namespace rb
