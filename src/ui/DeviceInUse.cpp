/*
 * Finds the device used last by binding two catch-all controls in Input, one for keys and one for
 * pads, and asking each frame whether either was pressed; fingers are read from the pointers.
 * Update sets the controls up itself on first use, and the answer stays until another device is
 * pressed.
 */
#include "ui/DeviceInUse.h"

namespace rb {

std::string_view PromptDeviceName(PromptDevice d) {
  switch (d) {
    case PromptDevice::Keyboard: return "keyboard";
    case PromptDevice::Gamepad: return "gamepad";
    case PromptDevice::Touch: return "touch";
  }
  return "keyboard";
}

// Compares with PromptDeviceName, so the names are written in one place only. The match is exact,
// case included.
std::optional<PromptDevice> ParsePromptDevice(std::string_view name) {
  for (PromptDevice d : {PromptDevice::Keyboard, PromptDevice::Gamepad, PromptDevice::Touch}) {
    if (name == PromptDeviceName(d)) return d;
  }
  return std::nullopt;
}

void DeviceInUse::Define(Input& in) {
  for_ = &in;
  // Two controls that every key, and every pad button and stick, hold: their presses say
  // which of the two the player just used.
  keys_ = in.DefineControl("DeviceInUse.Keys");
  pad_ = in.DefineControl("DeviceInUse.Pad");
  for (int k = static_cast<int>(Key::None) + 1; k < static_cast<int>(Key::Count); ++k) in.BindKey(keys_, static_cast<Key>(k));
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) in.BindGamepadButton(pad_, static_cast<PadButton>(b));
  // A stick axis is bound in both directions so that a push either way counts; the triggers below
  // need only the positive one.
  for (PadAxis a : {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY}) {
    in.BindGamepadAxis(pad_, a, +1);
    in.BindGamepadAxis(pad_, a, -1);
  }
  in.BindGamepadAxis(pad_, PadAxis::LeftTrigger, +1);
  in.BindGamepadAxis(pad_, PadAxis::RightTrigger, +1);
}

void DeviceInUse::Update(Input& in) {
  // Control ids belong to the Input that defined them, so another Input gets its own pair.
  if (for_ != &in) Define(in);
  if (!guessed_) {
    guessed_ = true;
    current_ = in.HasTouchScreen() ? PromptDevice::Touch
               : in.ConnectedGamepads() > 0 ? PromptDevice::Gamepad
                                            : PromptDevice::Keyboard;
  }
  // Later tests overrule earlier ones: with a key and a finger pressed in the same frame, touch
  // wins.
  if (in.Pressed(keys_)) current_ = PromptDevice::Keyboard;
  if (in.Pressed(pad_)) current_ = PromptDevice::Gamepad;
  for (const Pointer& p : in.Pointers()) {
    if (p.pressed && p.id != Input::kMouseId) current_ = PromptDevice::Touch;
  }
}

}  // namespace rb
