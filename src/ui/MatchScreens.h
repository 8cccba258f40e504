// The screens around a match: the pre-game weapon choice, the paid revival offer and the
// end screen. Each can be driven by touches or by calling its button operations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/runtime/Renderers.h"
#include "engine/scene/Singleton.h"

namespace rb {

class ChooseWeaponPregameUI : public Singleton<ChooseWeaponPregameUI> {
 public:
  bool isShowing = false;
  void SShow(std::function<void()> onHide);
  void HHide();
  void ClickFight();

 private:
  std::function<void()> onHide_;
};

class RevivalUI_Rewarded : public Singleton<RevivalUI_Rewarded> {
 public:
  bool isShowing = false;
  float countdown = 5;  // seconds to decide
  float timeLeft = 0;
  // b: revive the player (true) or not.
  void SShow(std::function<void(bool)> onHide);
  void HHide();  // closes with "revived"
  void ClickWatchVideo();
  void ClickNoThanks();

 protected:
  void OnFrame() override;

 private:
  void Close(bool revived);
  std::function<void(bool)> onHide_;
};

class EndGameUI : public Singleton<EndGameUI> {
 public:
  bool isShowing = false;
  int64_t totalCoin = 0;
  int totalExp = 0;
  bool won = false;
  bool videoTaken = false;
  void SShow();
  void HHide();
  void ClickWatchVideo();
  void ClickContinue();
  void ClickHome();
  // Set by whoever credits rewards: turns the match's statistics into coins and
  // experience (and credits them), and the video bonus.
  std::function<void(EndGameUI&)> onShow;
  std::function<void(EndGameUI&)> onVideoWatched;
  // Set by the match: Continue plays the next match, Home leaves it.
  std::function<void()> onContinue;
  std::function<void()> onHome;
};

class MatchScreensOverlay : public ScreenOverlay {
 public:
  void DrawOverlay(Canvas& canvas, float w, float h) override;
};

}  // namespace rb
