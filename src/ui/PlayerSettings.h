// The settings a desktop player expects beside the game's own on/off settings: full screen,
// the frame cap and the style of the on-screen running controls. Each is kept in the profile
// (a damaged stored value reads as the default, with one log line) and applied the moment it
// changes.
//
//   "Fullscreen"    on/off (UserData::Is), default off
//   "FrameCap"      int: 30, 60, or 0 for the display's refresh with vertical sync; default 60
//   "ControlStyle"  int: 0 automatic (the stick on a touch screen), 1 arrows, 2 stick; default 0
#pragma once

#include <string_view>

#include "engine/runtime/FramePacer.h"
#include "ui/GameControls.h"

namespace rb::playersettings {

// The game's on/off settings the settings pop-up shows (UserData::Is / Set).
inline constexpr std::string_view kMenuVisual = "MenuVisual";
inline constexpr std::string_view kShowDamage = "ShowDamage";
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr std::string_view kFullscreen = "Fullscreen";

inline constexpr std::string_view kFrameCapKey = "FrameCap";
inline constexpr std::string_view kControlStyleKey = "ControlStyle";

enum class FrameCap { Fps30, Fps60, Display };
FrameCap StoredFrameCap();
// Stores the cap and gives the window its pacing.
void SetFrameCap(FrameCap cap);
// What the window does for a cap on a display of `displayHz`.
FramePacing PacingFor(FrameCap cap, int displayHz);

GameControls::MoveStyle StoredMoveStyle();
// Stores the style; the controls on screen and every match after take it.
void SetMoveStyle(GameControls::MoveStyle style);

// Stores the choice; the window follows (through the settings pop-up's listener).
void SetFullscreen(bool on);

}  // namespace rb::playersettings
