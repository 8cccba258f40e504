// SDL's scancodes and game-controller codes to the game's enums. Takes plain ints so the
// header needs no SDL; only the input module's .cpp files use it.
#pragma once

#include <optional>

#include "engine/input/Keys.h"

namespace rb::input {

Key KeyFromScancode(int scancode);  // Key::None when the game has no use for it
std::optional<PadButton> PadButtonFromSdl(int button);
std::optional<PadAxis> PadAxisFromSdl(int axis);
// F11 with any modifiers, or Enter with Alt held: the desktop's keys for full screen.
bool IsFullscreenKey(int scancode, int modifiers);

}  // namespace rb::input
