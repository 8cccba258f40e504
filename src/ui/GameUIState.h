// The states of the screen state machine: each names the one full screen that shows (or
// the pop-up that takes part in the machine) and decides what the banner and the native
// advertisement panel do meanwhile.
#pragma once

namespace rb {

enum class GameUIState {
  None,
  Menu,
  Shop,
  UpgradeCharacter,
  Talents,
  InGame,
  EndGame,
  DailyReward,
  Setting,
  DailyMission,
  PreGame,
  Revival,
  Versus,  // the local versus: its join screen, rounds, scoreboard and results
};

// The member's name ("Menu", "InGame", ...), as the state switches are logged.
const char* GameUIStateName(GameUIState s);

}  // namespace rb
