// The local versus as a full screen of the state machine (GameUIState::Versus): first its
// join screen, then over the rounds the round's big texts, the scoreboard between rounds
// and the results at the end. The versus match (match/VersusController) plays the rounds
// and fills in what these show; this screen knows who plays with what (the roster).
//
// On the join screen every person uses their own device: Space joins the keyboard's left
// half, Enter its right half, a pad's A that pad, a tap on an empty seat the on-screen
// controls. A joined player changes their colour with left and right, their outfit with
// jump, leaves with throw, is ready with attack, and adds a computer, changes the
// computers' strength and the rounds to win with their three power-up keys. Once every
// person is ready (with two fighters at least) the match starts; FIGHT starts it at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "stickman/Bindings.h"
#include "ui/GameUI.h"
#include "ui/VersusRoster.h"

namespace rb {

class Input;

class VersusUI : public GameUI {
 public:
  enum class Phase { Join, Round, Scoreboard, Results };
  // The state machine's versus screen, or null.
  static VersusUI* gInstance();
  // The game's versus screen: the state Versus, with the join screen on the last versus's
  // choices. What the menu's Versus button calls.
  static void OpenJoin();

  versus::Roster roster;
  Phase phase = Phase::Join;
  // What the rounds show (the match fills them in).
  int round = 0;
  std::array<int, versus::kSeats> wins{}, kills{};
  int roundWinner = -1;   // of the round just played; -1 for a draw
  int matchWinner = -1;   // at the results
  int roundsToWin = 5;
  std::string bigText;    // "ROUND 2", "3", "FIGHT!", "PLAYER 2 WINS", ...
  double bigTextAt = 0;   // real time it changed (for its pop)
  bool paused = false;    // a pad is missing: "Reconnect the controller"

  // Shows the join screen with the last versus's choices (and the state Versus); back from
  // a pop-up that took a state of its own, the versus as it was.
  void SShow() override;
  // Leaving: the seats are emptied and their controls unbound. Hidden by such a pop-up,
  // nothing is forgotten.
  void HHide() override;

  // The join screen's operations (its buttons, and the devices read every frame, call them).
  int JoinWith(versus::SeatKind kind, int pad = -1, const std::string& padGuid = {});
  void LeaveSeat(int seat);
  void AddComputer();
  void NextColour(int seat, int direction);
  void NextOutfit(int seat, int direction);
  void NextRounds() { roster.NextRounds(); }
  void NextStrength() { roster.NextStrength(); }
  void ToggleReady(int seat);
  // Starts the match when two fighters at least are in and no pad is missing.
  void ClickFight();
  // Back to the menu (from the join screen, and the results' Menu).
  void ClickBack();
  void ClickRematch();
  void ClickMenu() { ClickBack(); }

  // The outfits a player may wear: those the profile owns, the plain one first.
  std::vector<int> OwnedOutfits() const;
  const bindings::BindingProfile& bindingProfile() const { return profile_; }
  // The key or pad button (its name) that does `action` for the person in `seat`; "" for none.
  std::string KeyFor(int seat, bindings::Action action) const;

  // Set by the match. onFight starts a versus with the roster; onRematch plays it again;
  // onMenu leaves it (the join screen's Back and the results' Menu).
  std::function<void()> onFight;
  std::function<void()> onRematch;
  std::function<void()> onMenu;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void ReadJoinDevices(Input& in);
  // Binds the seat's person's own controls to their device (nothing for an empty seat).
  void Rebind(int seat);
  void OnPadAdded(int pad);
  void OnPadRemoved(int pad);
  bindings::BindingProfile profile_;
  std::array<int, versus::kSeats> quietFrames_{};  // frames a new player's controls are not read
  bool suspended_ = false;  // hidden by a pop-up, to come back as it was
  uint64_t shownAtFrame_ = UINT64_MAX;  // the frame the screen came up in: its presses are not read
  uint64_t padAdded_ = 0, padRemoved_ = 0;
  Input* padEvents_ = nullptr;
};

}  // namespace rb
