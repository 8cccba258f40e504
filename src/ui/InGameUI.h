// The match's heads-up display as a screen of the state machine: the level being played
// and the next, the points bar, the big centred text of the countdown and the wave ends,
// and the settings button. Showing it starts the in-game music.
#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Renderers.h"
#include "ui/GameUI.h"

namespace rb {

class InGameUI : public GameUI {
 public:
  void SShow() override;
  // The big centred text, popping in anew (empty hides it).
  void ShowTime(const std::string& text);
  // The labels show `currentLevel` and the one after it.
  void SetLevel(int currentLevel) { level_ = currentLevel; }
  // The points bar moves towards `amount` (0..1), or jumps there.
  void SetProgressBar(float amount, bool instant);
  // The settings button: past the click guard, whatever the scene set (the settings pop-up).
  void ClickSetting();
  std::function<void()> onSetting;

  int level() const { return level_; }
  const std::string& timeText() const { return timeText_; }
  float timeAge() const { return timeAge_; }
  float progressShown() const { return shown_; }
  float progressTarget() const { return target_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  int level_ = 1;
  std::string timeText_;
  float timeAge_ = 0;
  float target_ = 0, shown_ = 0;
};

// Draws the heads-up display while the in-game screen shows.
class IngameHud : public ScreenOverlay {
 public:
  void DrawOverlay(Canvas& canvas, float w, float h) override;
};

}  // namespace rb
