// The screens around a match: the pre-game weapon choice (with its free trial weapons), the
// paid revival offer and the end screen. Each can be driven by touches, the keyboard or a
// gamepad, or by calling its button operations (the autopilot and the tests do).
//
// The three are pop-ups of the interface toolkit laid out in content/ui/match_screens.json;
// MatchScreensView shows each while its screen says it is showing and wires its buttons
// to the screen's operations. The end screen's own pop-ups (the rating prompt, the talent
// reminder) are in EndGamePopups.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "engine/scene/Singleton.h"
#include "progression/MatchRewards.h"
#include "ui/GameUI.h"
#include "engine/ui/UiOverlay.h"
#include "ui/ScreenHost.h"

namespace rb {

namespace gui {
class Button;
class Counter;
class Grid;
class Label;
class LayoutFile;
class Popup;
class ProgressBar;
class ScrollView;
class Widget;
}  // namespace gui

// One entry of the weapon choice: "No weapon", an owned weapon, or a free trial of one the
// player does not own yet.
struct ChooseWeaponItemUI {
  int linkWeapon = -1;  // the weapon's id; -1 for "No weapon"
  bool isFreeTrialWeapon = false;
  int trialWeaponLevel = -1;  // the level a trial lends (5 to 14)
  std::string sortName;       // "No Weapon", "weapon007", "zFreeTrialWeapon007"
};

// The weapon choice before a match: the entry tapped is equipped; Fight (or a trial
// weapon's watched video) closes it and the match goes on.
class ChooseWeaponPregameUI : public PopupUI<ChooseWeaponPregameUI> {
 public:
  static constexpr int kTrialCount = 3;
  static constexpr int kTrialLevelMin = 5, kTrialLevelMax = 14;

  ChooseWeaponPregameUI() { popupState = GameUIState::PreGame; }
  // Shows it; `onHide` runs once it closes.
  void SShow(std::function<void()> onHide);
  void SShow() override;
  void HHide() override;

  // The entries in their order (by sortName); `version` moves whenever they change.
  const std::vector<ChooseWeaponItemUI>& items() const { return items_; }
  int version() const { return version_; }
  // The equipped entry is bordered: the weapon equipped, or "No weapon" for -1.
  static bool IsEquipped(const ChooseWeaponItemUI& item);
  // "Lvl 3" (the weapon level + 1, or the trial level + 1); empty for "No weapon".
  static std::string LevelText(const ChooseWeaponItemUI& item);
  static std::string NameOf(const ChooseWeaponItemUI& item);
  // The weapon's own picture, or "noweapon".
  static std::string SpriteOf(const ChooseWeaponItemUI& item);

  // A normal entry (scene guard): equips it. A trial entry: its watch-video button.
  void ClickItem(int weaponId, bool trial);
  void ClickFight();
  // The trial weapon whose video was watched (-1 none), read by the match when it closes.
  int trialWeaponID = -1;
  int trialWeaponLevel = -1;
  bool videoShowing = false;
  // The scene's click guard (0.2 s); unset, the app guard with the same delay.
  std::function<bool(const void* button)> sceneGuard;

 protected:
  void OnCreate() override;

 private:
  void Fight();
  void AddOwned(int weaponId);
  void AddTrials();
  void RemoveTrials();
  void Sort();
  std::vector<ChooseWeaponItemUI> items_;
  int version_ = 0;
  std::function<void()> onHide_;
  EventSubscription<int> unlocks_;
};

// The paid revival offer when the player's stickman dies: a countdown in game time (a
// paused game holds it), a video that revives, No thanks.
class RevivalUI_Rewarded : public PopupUI<RevivalUI_Rewarded> {
 public:
  RevivalUI_Rewarded() { popupState = GameUIState::Revival; }
  float timeCount = 5;  // seconds to decide
  float timeShow = 0;   // seconds of game time the offer has stood
  // The video is on: the countdown holds until it is over.
  bool videoShowing = false;
  float TimeLeft() const { return timeCount - timeShow; }
  // b: revive the player (true) or not.
  void SShow(std::function<void(bool)> onHide);
  void SShow() override { PopupUI::SShow(); }
  // Hidden from outside (every enemy died while it stood): that counts as a revival.
  void HHide() override;
  void ClickWatchVideo();
  void ClickNoThanks();

 protected:
  void OnFrame() override;

 private:
  void Close(bool revived, const char* why = nullptr);
  std::function<void(bool)> onHide_;
};

// One of the match's in-game missions as the end screen shows it.
struct EndGameMissionRow {
  std::string description;
  std::string spriteName;
  int64_t progress = 0, amount = 0, reward = 0;
  bool done = false;  // its reward was paid by this end screen
};

// The end of a match: what it paid row by row, the in-game missions, the video bonus,
// Continue and Home.
class EndGameUI : public GameUI {
 public:
  // The state machine's end screen, or null.
  static EndGameUI* gInstance();
  std::vector<MatchRewardRow> statItems;
  std::vector<EndGameMissionRow> missions;
  int64_t totalCoin = 0;
  int totalExp = 0;
  int64_t missionCoin = 0;  // the in-game missions' rewards paid with it
  int level = 1;            // the level the match was played at
  bool won = false;
  bool videoTaken = false;
  bool videoShowing = false;
  // Shown for a picture (--screen): the rewards are worked out but nothing is credited and
  // no prompt comes up.
  bool preview = false;

  int64_t coinEarnByWatchVideo() const { return totalCoin * MatchRewards::kVideoMultiply; }
  int64_t expEarnByWatchVideo() const { return static_cast<int64_t>(totalExp) * MatchRewards::kVideoMultiply; }
  // The coins the match's rows credited, the video bonus included once it was paid.
  int64_t creditedCoin() const { return totalCoin + (videoTaken ? coinEarnByWatchVideo() : 0); }

  void SShow() override;
  void HHide() override;
  // Every button passes the click guard with 0.5 s first.
  void ClickWatchVideo();
  void ClickContinue();
  void ClickHome();
  // Set by whoever credits rewards: fills the rows and turns the match's statistics into
  // coins and experience (crediting them unless `preview`), and the video bonus.
  std::function<void(EndGameUI&)> creditRewards;
  std::function<void(EndGameUI&)> onVideoWatched;
  // Set by the match: Continue plays the next match, Home removes it (the screen then
  // switches to the menu).
  std::function<void()> onContinue;
  std::function<void()> onHome;

 private:
  void OfferPrompts();
  bool leaving_ = false;  // Continue or Home was pressed: its interstitial is on
};

// Draws the three in the scene's interface root and wires their buttons.
class MatchScreensView : public ScreenView {
 public:
  // The pop-ups, built from the layout file on first use (what it lacks is made plain).
  gui::Popup& pregame();
  gui::Popup& revival();
  gui::Popup& endgame();
  // The weapon choice's card of an entry (null when it has none).
  gui::Button* CardOf(int weaponId, bool trial);
  void Refresh() override;

 protected:
  void Build(gui::Root& root) override;

 private:
  void BuildPregame(gui::Widget& top, gui::LayoutFile& file);
  void BuildEndgame(gui::Widget& top, gui::LayoutFile& file);
  void RefreshPregame();
  void RefreshEndgame();
  gui::Popup* pregame_ = nullptr;
  gui::Popup* revival_ = nullptr;
  gui::Popup* endgame_ = nullptr;
  gui::ScrollView* weapons_ = nullptr;
  int shownVersion_ = -1;
  struct Card {
    int weaponId;
    bool trial;
    gui::Widget* cell;
    gui::Widget* border;
    gui::Button* button;
    gui::Label* level;
  };
  std::vector<Card> cards_;
  gui::Label* count_ = nullptr;
  gui::ProgressBar* timer_ = nullptr;
  gui::Button* revivalVideo_ = nullptr;
  gui::Label* title_ = nullptr;
  gui::Label* level_ = nullptr;
  gui::Counter* coins_ = nullptr;
  gui::Counter* exp_ = nullptr;
  gui::Button* video_ = nullptr;
  gui::Widget* rows_ = nullptr;
  gui::Widget* missionRows_ = nullptr;
  struct StatRow {
    gui::Counter* coin;
    gui::Counter* exp;
    int64_t coinValue, expValue;
    double startAt;  // real time its numbers start counting; < 0 once they have
  };
  std::vector<StatRow> statRows_;
  double totalsAt_ = 0;
  int64_t shownCoin_ = -1;
};

namespace screens {
// How the match scene opens the match's screens in a real match, for pictures (--screen
// pregame, revival, end-win, end-lose); set by the match's wiring. False for other names.
void SetMatchScreenOpener(std::function<bool(std::string_view name)> opener);
}  // namespace screens

}  // namespace rb
