// The screen state machine (which screen shows) and the in-game heads-up display: the
// level, the big centred text of the countdown and wave ends, the points bar.
#pragma once

#include <string>

#include "core/Event.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/Singleton.h"

namespace rb {

enum class UIState { None, Menu, Ingame, EndGame, DailyReward, Loading };

class UIController : public Singleton<UIController> {
 public:
  UIState state = UIState::None;
  Event<UIState> onStateChanged;

  void SwitchState(UIState s);

  // In-game screen.
  void SetLevel(int level) { level_ = level; }
  void ShowTime(const std::string& text) { timeText_ = text; timeAge_ = 0; }
  void SetTarget(float amount, bool instant);

  int level() const { return level_; }
  const std::string& timeText() const { return timeText_; }
  float targetShown() const { return shown_; }
  float target() const { return target_; }
  float timeAge() const { return timeAge_; }

 protected:
  void OnFrame() override;

 private:
  int level_ = 1;
  std::string timeText_;
  float timeAge_ = 0;
  float target_ = 0, shown_ = 0;
};

class IngameHud : public ScreenOverlay {
 public:
  void DrawOverlay(Canvas& canvas, float w, float h) override;
};

}  // namespace rb
