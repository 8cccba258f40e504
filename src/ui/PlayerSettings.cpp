/*
 * Turns the player's settings into whole numbers in the profile and back. Reading maps an unknown
 * number to a default, while setting writes the store first and then updates the live window or
 * controls, if there are any.
 */
#include "ui/PlayerSettings.h"

#include "core/Log.h"
#include "engine/runtime/Services.h"
#include "engine/runtime/WindowControl.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "progression/StoredNumbers.h"
#include "progression/UserData.h"

namespace rb::playersettings {

namespace {
constexpr int kDisplayCap = 0;
}  // namespace

FrameCap StoredFrameCap() {
  // Any whole number reads through the table (a text or a fraction is the default, logged);
  // a number that is none of the three choices is the default too.
  const int v = stored::ReadInt(stored::Range{kFrameCapKey, -2147483648.0, 2147483647.0, 60});
  if (v == 30) return FrameCap::Fps30;
  if (v == kDisplayCap) return FrameCap::Display;
  if (v != 60) {
    // Starts at 60, which never gets here, so the first bad value is logged. A stored 45 is
    // reported once however often it is read, until a different bad value appears.
    static int told = 60;
    if (told != v) {
      told = v;
      log::Warn("Profile key \"{}\" holds {}, not 30, 60 or 0 (the display's refresh); reading 60", kFrameCapKey, v);
    }
  }
  return FrameCap::Fps60;
}

FramePacing PacingFor(FrameCap cap, int displayHz) {
  switch (cap) {
    case FrameCap::Fps30: return {30, false};
    // A 144 Hz display gives {144, true}; a rate of 0 or less counts as unknown and gives {60,
    // true}.
    case FrameCap::Display: return {displayHz > 0 ? displayHz : 60, true};
    case FrameCap::Fps60: break;
  }
  return {60, false};
}

void SetFrameCap(FrameCap cap) {
  PersistentStore::Current().SetInt(kFrameCapKey, cap == FrameCap::Fps30 ? 30 : cap == FrameCap::Display ? kDisplayCap : 60);
  if (WindowControl* w = Services::Get().window) w->SetFramePacing(PacingFor(cap, w->DisplayRefreshRate()));
}

GameControls::MoveStyle StoredMoveStyle() {
  // A stored 7 lies outside 0 to 2, so it reads as 0, which is Auto.
  static constexpr stored::Range kRange{kControlStyleKey, 0, 2, 0, stored::Outside::Default};
  switch (stored::ReadInt(kRange)) {
    case 1: return GameControls::MoveStyle::Arrows;
    case 2: return GameControls::MoveStyle::Stick;
    default: return GameControls::MoveStyle::Auto;
  }
}

void SetMoveStyle(GameControls::MoveStyle style) {
  const int v = style == GameControls::MoveStyle::Arrows ? 1 : style == GameControls::MoveStyle::Stick ? 2 : 0;
  PersistentStore::Current().SetInt(kControlStyleKey, v);
  GameControls::preferredMoveStyle = style;
  if (World* w = World::CurrentOrNull()) {
    // Controls already in the scene hold their own moveStyle, so the preferred style alone would
    // not change them.
    if (GameControls* on = w->FindObjectOfType<GameControls>()) on->moveStyle = style;
  }
}

void SetFullscreen(bool on) { UserData::Set(kFullscreen, on ? 1 : 0); }

}  // namespace rb::playersettings
