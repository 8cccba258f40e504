// Who plays a local versus and with what: four seats, each empty, a person on a device (a
// half of the keyboard, a gamepad, the on-screen controls) or a computer filler, with a
// colour (the four player colours, no two alike) and an outfit; how many round wins take
// the match; how strong the computers are. The join screen fills it, the versus match
// plays it, and the pads' comings and goings go through it, so a player whose pad was
// unplugged gets a pad back in the same seat.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rb::versus {

constexpr int kSeats = 4;
constexpr int kColours = 4;
constexpr int kRoundChoices[3] = {3, 5, 7};

enum class SeatKind : uint8_t { Empty, KeyboardLeft, KeyboardRight, Gamepad, Touch, Computer };
// The computers' strength, read as a level of the enemy table (numbers and aim).
enum class Strength : uint8_t { Easy, Normal, Hard };
int StrengthLevel(Strength s);
const char* StrengthName(Strength s);  // "Easy", "Normal", "Hard"
// The level of a person's fighter: every player alike, as strong as a normal computer.
int PlayerLevel();
// "Keyboard left", "Keyboard right", "Gamepad", "Touch", "Computer", "".
const char* SeatKindName(SeatKind k);

struct Seat {
  SeatKind kind = SeatKind::Empty;
  int pad = -1;             // a gamepad seat: the pad's id
  std::string padGuid;      // ... and what kind of pad it is, to know it again
  bool padMissing = false;  // its pad was unplugged; the seat waits for one
  int colour = 0;           // 0..3
  int outfit = 0;
  bool ready = false;
  bool Taken() const { return kind != SeatKind::Empty; }
  bool Human() const { return Taken() && kind != SeatKind::Computer; }
};

class Roster {
 public:
  std::array<Seat, kSeats> seats;
  int roundsToWin = 5;
  Strength strength = Strength::Normal;

  Roster();

  // A person joins with a device: the keyboard's left half takes seat 1 and its right half
  // seat 2 when they are free, anything else the first free seat. Refused (-1) when that
  // device already plays, for a second touch player, or with every seat taken.
  int Join(SeatKind kind, int pad = -1, const std::string& padGuid = {});
  // The seat is emptied (a person leaving, a computer removed); its colour is free again.
  void Leave(int seat);
  // A computer in the first free seat; -1 when there is none.
  int AddComputer();
  // The next colour no other seat has, one way or the other (+1 / -1).
  void NextColour(int seat, int direction);
  // The next of `owned` (outfit ids, in their order), one way or the other.
  void NextOutfit(int seat, const std::vector<int>& owned, int direction);
  void NextRounds();    // 3, 5, 7, 3, ...
  void NextStrength();  // Easy, Normal, Hard, Easy, ...
  void ToggleReady(int seat);

  int Fighters() const;
  int Humans() const;
  // Two fighters at least, and no pad missing.
  bool CanStart() const;
  // Every person ready (and there is one at least).
  bool AllReady() const;
  int SeatOf(SeatKind kind, int pad = -1) const;  // -1: none
  bool AnyPadMissing() const;

  // A pad was unplugged: the seat that played with it now waits (its number, or -1).
  int PadRemoved(int pad);
  // A pad was plugged in: the seat waiting for a pad of this kind (or any seat waiting)
  // gets it (its number, or -1 when nobody waits).
  int PadAdded(int pad, const std::string& padGuid);

  // The last versus's choices in the profile ("VersusSettings"): the rounds, the strength,
  // which seats were computers, each seat's colour and outfit. A person's seat comes back
  // empty (they join again); an outfit no longer in `owned` is the plain one. Damaged text
  // is logged and read as the defaults.
  void SaveLast() const;
  void LoadLast(const std::vector<int>& owned);
  static constexpr const char* kStoreKey = "VersusSettings";

 private:
  bool ColourFree(int colour, int except) const;
  int FreeColour(int preferred, int except) const;
  std::array<int, kSeats> lastColour_{0, 1, 2, 3};
  std::array<int, kSeats> lastOutfit_{};
};

}  // namespace rb::versus
