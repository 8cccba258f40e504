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
  // Added later, after the first ones so their numbers stay.
  Period, Comma, Slash, Semicolon, Apostrophe, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  Insert, Delete, Home, End, PageUp, PageDown,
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

// Text for the controls screen: "A", "7", "Left", "Space", "F5", "Shift", ".", "Num 1"; ""
// for None. Every key has a name of its own, so the names also serve to store bindings.
std::string_view KeyName(Key key);
// The key of that name (as KeyName writes it); Key::None for a name no key has.
Key KeyFromName(std::string_view name);
// "A", "LB", "D-pad up", "Start", ...
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);
// The button or axis of that name; false for a name none has.
bool PadButtonFromName(std::string_view name, PadButton& out);
bool PadAxisFromName(std::string_view name, PadAxis& out);

}  // namespace rb
