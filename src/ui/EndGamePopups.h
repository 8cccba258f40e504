// The two pop-ups the end screen may bring up over itself: the rating prompt and the
// talent reminder. Neither takes a state of the screen machine: they sit over the end
// screen and leave it as it was.
#pragma once

#include <functional>

#include "ui/GameUI.h"
#include "ui/ScreenHost.h"

namespace rb {

// Asks the player to rate the game: five stars (three lit to begin with) and Rate, or
// Later. With the remote value "rate_game_earn_coin" above 0 it offers that many coins for
// the rating, paid the first time the player rates and never again. It comes after a won
// match from level kFromLevel on, at most once a run, and never again once the player has
// rated ("RateGame" in the profile). Rate opens the game's store page (on a desktop, in the
// browser).
class UIRateGame : public PopupUI<UIRateGame> {
 public:
  static constexpr int kFromLevel = 3;
  static constexpr const char* kRatedKey = "RateGame";
  static inline bool isShowThisSeason = false;  // once per run

  int stars = 3;
  int coinReward = 0;  // offered with this showing; 0: the plain prompt

  // The prompt's rules for an end screen (`won`, at the level just played); true when it
  // came up (coinReward then says which of the two).
  bool Offer(bool won, int levelPlayed);
  static bool Rated();
  void ClickStar(int n);  // 1..5
  void ClickRate();
  void ClickLater();
};

// After a lost match, when talent points wait to be spent: Later, or Upgrade now (which
// leaves the match for the talents). At most once a run.
class UITalentRemind : public PopupUI<UITalentRemind> {
 public:
  static inline bool isShowThisSeason = false;  // once per run
  int pointsLeft = 0;

  // Shows it when the rules allow; true when it came up.
  bool Offer(bool won);
  void ClickLater();
  void ClickUpgradeNow();
  // Set by the match: removes the match (the screen then switches to the talents).
  std::function<void()> onUpgradeNow;
};

namespace gui {
class Button;
class Label;
class Popup;
class Widget;
}  // namespace gui

// Draws the two over the end screen and wires their buttons.
class EndGamePopupsView : public ScreenView {
 public:
  gui::Popup& rate();
  gui::Popup& remind();
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  gui::Popup* rate_ = nullptr;
  gui::Popup* remind_ = nullptr;
  gui::Button* stars_[5] = {};
  gui::Label* starGlyphs_[5] = {};
  gui::Label* offer_ = nullptr;
  gui::Label* remindText_ = nullptr;
};

}  // namespace rb
