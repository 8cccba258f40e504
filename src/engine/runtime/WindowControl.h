// What the game may ask of the program's window: full screen or not, and how often frames
// come (the settings a desktop player expects). Headless runs have one too, which only
// remembers what it was told.
#pragma once

#include "core/Event.h"
#include "engine/runtime/FramePacer.h"

namespace rb {

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual bool IsFullscreen() const = 0;
  // Full screen at the desktop's resolution, or back to the window it was.
  virtual void SetFullscreen(bool on) = 0;
  virtual FramePacing framePacing() const = 0;
  virtual void SetFramePacing(FramePacing pacing) = 0;
  // The refresh rate of the display the window is on; 60 when it cannot be told.
  virtual int DisplayRefreshRate() const = 0;
  // Raised after the window went full screen or back, whoever asked (Alt+Enter, F11, a
  // setting), so the choice can be kept.
  Event<bool> onFullscreenChanged;
};

}  // namespace rb
