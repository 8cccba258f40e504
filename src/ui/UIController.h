// The screen state machine: each state names the one full screen that shows and decides
// what the banner and the native advertisement panel do while it holds. Pop-ups that take
// part in the machine (settings, missions, the weapon choice, the revival offer) switch
// to their state when they show and back to the last one when they hide; only one last
// state is remembered.
#pragma once

#include <array>
#include <functional>
#include <map>

#include "core/Event.h"
#include "engine/scene/Singleton.h"
#include "ui/GameUIState.h"

namespace rb {

class GameUI;
class InGameUI;

class UIController : public Singleton<UIController> {
 public:
  // The full screens (set by the scene; any may be missing).
  GameUI* menuUI = nullptr;
  GameUI* shopUI = nullptr;
  GameUI* uiUpgradeCharacterParameter = nullptr;
  GameUI* uiTalents = nullptr;
  InGameUI* inGameUI = nullptr;
  GameUI* endGameUI = nullptr;
  GameUI* dailyRewardUI = nullptr;
  GameUI* versusUI = nullptr;

  GameUIState lastState = GameUIState::None;
  GameUIState currentState = GameUIState::None;
  // Raised after every switch, with the new state.
  Event<GameUIState> onStateChanged;

  // Switching to the state that holds does nothing at all.
  void SwitchState(GameUIState nextState);
  void BackToLastState() { SwitchState(lastState); }
  GameUIState GetCurrentState() const { return currentState; }

  // The full screens in the machine's order: menu, shop, upgrade, talents, in-game, end
  // game, daily reward, versus.
  std::array<GameUI*, 8> gameUIs() const;

  // The pop-ups by the state they take (Setting, DailyMission, ...): a screen opens one
  // without knowing its kind (the menu's and the match's settings buttons, say).
  void RegisterPopup(GameUIState state, std::function<void()> show) { popups_[state] = std::move(show); }
  // False when no pop-up takes that state.
  bool ShowPopup(GameUIState state) const {
    auto it = popups_.find(state);
    if (it == popups_.end() || !it->second) return false;
    it->second();
    return true;
  }

 private:
  void ApplyAdverts(GameUIState s);
  std::map<GameUIState, std::function<void()>> popups_;
};

}  // namespace rb
