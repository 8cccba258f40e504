// The match's heads-up display as a screen of the state machine: the level being played
// and the next, the points bar, the big centred text of the countdown and the wave ends,
// and the settings button. Showing it starts the in-game music.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Label;
class ProgressBar;
class Screen;
class TweenManager;
class Widget;
}  // namespace gui

class InGameUI : public GameUI {
 public:
  void SShow() override;
  // The big centred text, popping in anew (empty hides it).
  void ShowTime(const std::string& text);
  // The labels show `currentLevel` and the one after it.
  void SetLevel(int currentLevel) { level_ = currentLevel; }
  // The points bar moves towards `amount` (0..1), or jumps there.
  void SetProgressBar(float amount, bool instant);
  // The settings button: past the click guard, `onSetting` (the pause, set by the shell),
  // else the settings pop-up.
  void ClickSetting();
  std::function<void()> onSetting;

  int level() const { return level_; }
  const std::string& timeText() const { return timeText_; }
  // Moves with every ShowTime, so the drawing replays its pop-in even for the same text.
  int timeShows() const { return timeShows_; }
  float progressTarget() const { return target_; }
  bool progressInstant() const { return instant_; }

 protected:
  void OnCreate() override;

 private:
  int level_ = 1;
  std::string timeText_;
  int timeShows_ = 0;
  float target_ = 0;
  bool instant_ = true;
};

// Draws the heads-up display with the interface toolkit while the in-game screen shows:
// the level bar along the top (under the banner when one shows), the settings button at
// the top right, the big text in the middle. It takes no keyboard or pad focus: those
// keys steer the fighter.
class InGameView : public ScreenView {
 public:
  void Refresh() override;
  gui::Screen* screen() const { return screen_; }
  gui::Button* settings() const { return settings_; }

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Screen* screen_ = nullptr;
  gui::Widget* bar_ = nullptr;
  gui::Label* current_ = nullptr;
  gui::Label* next_ = nullptr;
  gui::ProgressBar* points_ = nullptr;
  gui::Button* settings_ = nullptr;
  gui::Label* big_ = nullptr;
  gui::TweenManager* pop_ = nullptr;  // the big text's own
  int shownTimes_ = -1;
  float shownTarget_ = -1;
};

}  // namespace rb
