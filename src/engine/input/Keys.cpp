/*
 * Turns the game's key, button and axis enums into display text, using each enum value as the
 * index into a constant table. A value past the end of its table gives an empty view.
 */
#include "engine/input/Keys.h"

#include <array>

namespace rb {

namespace {
// Entries must keep the exact order of Key, whose value is the index: Key::A is 1 and finds "A".
// The size comes from Key::Count, so a surplus name fails to compile, but a forgotten one only
// leaves empty text at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "Space", "Enter", "Escape", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Shift", "Ctrl", "Page Up", "Page Down",
};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kButtonNames = {
    "A", "B", "X", "Y", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right",
    "Start", "Back", "Left stick", "Right stick",
};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kAxisNames = {
    "Left stick X", "Left stick Y", "Right stick X", "Right stick Y", "LT", "RT",
};
}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : std::string_view{};
}

std::string_view PadAxisName(PadAxis axis) {
  const auto i = static_cast<size_t>(axis);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view{};
}

}  // namespace rb
