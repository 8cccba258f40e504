// Which device the player is playing with, for texts that say what to press: the keyboard,
// a gamepad, or the on-screen controls of a touch screen.
//
// Input does not say which device was used last, so this watches for itself: a key, a pad
// button or stick, or a finger pressed this frame decides (the mouse leaves the answer as
// it was: a desktop player keeps the keyboard's texts). Before any press it guesses from
// the device: a touch screen, else a plugged-in pad, else the keyboard. Once Input tells
// its last device itself, Update() should read that instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/input/Input.h"

namespace rb {

enum class PromptDevice : uint8_t { Keyboard, Gamepad, Touch };

std::string_view PromptDeviceName(PromptDevice d);  // "keyboard", "gamepad", "touch"
std::optional<PromptDevice> ParsePromptDevice(std::string_view name);

class DeviceInUse {
 public:
  // Reads this frame's presses; call once a frame, after Input::BeginFrame.
  void Update(Input& in);
  PromptDevice current() const { return forced ? *forced : current_; }

  // Fixes the answer for every watcher (pictures of each device's texts, tests); nothing:
  // follow the input.
  static inline std::optional<PromptDevice> forced;

 private:
  void Define(Input& in);
  const Input* for_ = nullptr;
  ControlId keys_, pad_;
  bool guessed_ = false;
  PromptDevice current_ = PromptDevice::Keyboard;
};

}  // namespace rb
