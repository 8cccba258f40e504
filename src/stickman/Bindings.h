// Which keys and pad buttons press each player's actions, as the controls screen changes
// them, kept in the profile.
//
// Two players share the keyboard (player 1 its left half, player 2 its right half) and
// every player may play on a pad, so there are two keyboard sets and four pad sets. Each
// action holds a list of inputs: the first is the one the controls screen shows and
// changes, the others stay beside it (the left stick beside the d-pad, the number pad
// beside "." and ","). The single player plays with player 1's bindings; the whole keyboard
// being theirs, player 2's keys work as well.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Keys.h"

namespace rb {

class Input;

namespace bindings {

enum class Action : uint8_t { MoveLeft, MoveRight, Jump, Attack, Throw, PowerUp1, PowerUp2, PowerUp3, Count };
constexpr int kActionCount = static_cast<int>(Action::Count);

// The control the action presses (controls::kLeft, ...), which also names it in the profile.
const char* ControlName(Action a);
// What the controls screen calls it: "Run left", "Jump", "Power-up 1", ...
const char* ActionLabel(Action a);

enum class Device : uint8_t { Keyboard, Gamepad };

// One input that can hold a control: a key, a pad button, or a pad axis pushed one way.
struct InputCode {
  enum class Kind : uint8_t { None, Key, PadButton, PadAxis };
  Kind kind = Kind::None;
  int code = 0;
  int direction = 1;  // an axis: +1 or -1

  static InputCode OfKey(Key k) { return {Kind::Key, static_cast<int>(k), 1}; }
  static InputCode OfButton(PadButton b) { return {Kind::PadButton, static_cast<int>(b), 1}; }
  static InputCode OfAxis(PadAxis a, int dir) { return {Kind::PadAxis, static_cast<int>(a), dir < 0 ? -1 : 1}; }
  bool operator==(const InputCode&) const = default;
  bool IsValid() const { return kind != Kind::None; }
  // Shown and stored: "A", "Num 1", "." for keys, "LB", "D-pad left" for buttons, "RT+" or
  // "Left stick X-" for axes.
  std::string Name() const;
  // The input of that name for that device; an invalid one for a name it has none of.
  static InputCode FromName(std::string_view name, Device device);
};

struct BindingSet {
  std::array<std::vector<InputCode>, kActionCount> actions;
  const std::vector<InputCode>& Of(Action a) const { return actions[static_cast<size_t>(a)]; }
  std::vector<InputCode>& Of(Action a) { return actions[static_cast<size_t>(a)]; }
  bool operator==(const BindingSet&) const = default;
};

class BindingProfile {
 public:
  static constexpr int kPlayers = 4;
  static constexpr int kKeyboardPlayers = 2;

  // The bindings a new profile starts with. Keyboard: player 1 A/D, W (and Space), F (and
  // J), G (and K), 1/2/3; player 2 the arrows, Up, "." (and Num 1), "," (and Num 2), Num
  // 4/5/6; players 3 and 4 none. Pads: the d-pad (and the left stick), A, X (and RT), B,
  // LB/RB/Y.
  static BindingSet Defaults(int player, Device device);
  // The profile's keys "ControlsKeyboard1", "ControlsKeyboard2", "ControlsGamepad1" to
  // "ControlsGamepad4" (JSON texts: action name to a list of input names). What is missing
  // reads as the defaults; what is damaged is logged and read as the defaults too.
  static BindingProfile Load();
  static std::string StoreKey(int player, Device device);

  // Player 1 to 4's set; a player with no keyboard set (3 and 4) gets an empty one.
  const BindingSet& Of(int player, Device device) const;

  // Makes `code` the action's first input. An action that already has it gives it up for the
  // action's old first input (on the keyboard, across both keyboard players, who share it;
  // on a pad, within the player's own set): a key in use swaps. Saved at once. False, with
  // nothing changed, for a player or device it cannot be, an input of the other device, or
  // an input the game keeps for itself (Escape and Backspace go back; the pad's Start and
  // Back pause and leave).
  bool Remap(int player, Device device, Action action, InputCode code);
  // Back to the defaults, saved.
  void Reset(int player, Device device);
  static bool Reserved(InputCode code);

 private:
  void Save(int player, Device device) const;
  BindingSet* Mutable(int player, Device device);
  std::array<BindingSet, kKeyboardPlayers> keyboard_;
  std::array<BindingSet, kPlayers> pad_;
};

// The single player's controls (controls::kLeft, ...): cleared, then bound to the keys of
// both keyboard players and to player 1's pad set on every pad.
void ApplySinglePlayer(Input& input, const BindingProfile& profile);

// A versus player's own controls (controls::ForPlayer(name, player)), cleared and bound to
// one device: the keyboard half of keyboard player `keyboardPlayer` (1 or 2), or the pad
// `pad` with the player's own pad set, or nothing (a touch or computer player, whose
// controls only virtual presses hold).
struct DeviceChoice {
  enum class Kind : uint8_t { None, Keyboard, Gamepad };
  Kind kind = Kind::None;
  int keyboardPlayer = 1;
  int pad = -1;
};
void ApplyPlayer(Input& input, const BindingProfile& profile, int player, DeviceChoice device);

}  // namespace bindings
}  // namespace rb
