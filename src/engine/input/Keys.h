// The game's own names for keys and gamepad buttons and axes, so game code never sees SDL's codes.
#pragma once

#include <cstdint>
#include <string_view>

namespace rb {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Left, Right, Up, Down,
  Space, Enter, Escape, Tab, Backspace,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Shift,  // either shift key
  Ctrl,   // either control key
  PageUp, PageDown,
  Count
};

enum class PadButton : uint8_t {
  A, B, X, Y,
  LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Start, Back,
  LeftStick, RightStick,  // stick clicks
  Count
};

// Sticks give -1..1 (x: right positive, y: down positive, as the pads report them);
// triggers give 0..1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Text for the controls screen: "A", "7", "Left", "Space", "F5", "Shift"; "" for None.
std::string_view KeyName(Key key);
// "A", "LB", "D-pad up", "Start", ...
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

}  // namespace rb
