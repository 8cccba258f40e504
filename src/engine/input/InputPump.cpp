// SDL's events turned into the Inject... calls of Input, so the same state machine serves
// the real devices, the tests and the autopilot.
#include <SDL.h>

#include <algorithm>

#include "core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlCodes.h"

namespace rb {

Input::~Input() {
  for (const Controller& c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c.handle));
  controllers_.clear();
  if (ownsPadSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Input::PumpEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (!padsTried_) {
    padsTried_ = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
      // SDL then reports the pads already plugged in as "added" events.
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) ownsPadSubsystem_ = true;
      else log::Warn("input: gamepads unavailable ({})", SDL_GetError());
    }
    // Touch pads report themselves as touch devices too; only a screen counts.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
      if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) touchScreen_ = true;
    }
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
}

Vec2 Input::WindowToPixels(uint32_t windowId, int x, int y) const {
  // With high-DPI windows the mouse moves in the window's points while the frame has pixels.
  Vec2 p(static_cast<float>(x), static_cast<float>(y));
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return p;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (w > 0 && h > 0 && pw > 0 && ph > 0) p = {p.x * static_cast<float>(pw) / static_cast<float>(w),
                                               p.y * static_cast<float>(ph) / static_cast<float>(h)};
  return p;
}

void Input::SetAway(bool iconified, bool hidden) {
  iconified_ = iconified;
  hidden_ = hidden;
  const bool away = iconified || hidden;
  if (away == minimized_) return;
  minimized_ = away;
  onMinimizedChanged(away);
}

void Input::SetScancode(int scancode, bool down) {
  if (scancode < 0 || scancode >= static_cast<int>(scancodeDown_.size())) return;
  const Key key = input::KeyFromScancode(scancode);
  if (key == Key::None || scancodeDown_[scancode] == down) return;
  scancodeDown_[scancode] = down;
  uint8_t& held = scancodesHeld_[static_cast<size_t>(key)];
  held = down ? held + 1 : (held > 0 ? held - 1 : 0);
  InjectKey(key, held > 0);
}

void Input::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(controllers_.begin(), controllers_.end(), [&](const Controller& c) { return c.instanceId == id; })) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log::Warn("input: could not open gamepad {} ({})", deviceIndex, SDL_GetError());
    return;
  }
  controllers_.push_back({SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad});
  const char* name = SDL_GameControllerName(pad);
  log::Info("input: gamepad '{}' connected", name ? name : "?");
}

void Input::CloseController(int instanceId) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
    if (it->instanceId != instanceId) continue;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
    controllers_.erase(it);
    log::Info("input: gamepad disconnected");
    break;
  }
  RemovePad(instanceId);  // what it held is let go
}

void Input::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_QUIT: onQuit(); break;

    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Alt+Enter and F11 belong to the window (full screen or not), never to the game or a
      // screen: Enter with Alt held must not also press the focused button.
      if (input::IsFullscreenKey(e.key.keysym.scancode, e.key.keysym.mod)) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) onToggleFullscreen();
        break;
      }
      if (!e.key.repeat) SetScancode(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      break;

    // Touches also arrive as made-up mouse events; the finger events already cover them.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      InjectMouseButton(e.button.button, down);
      const Vec2 pos = WindowToPixels(e.button.windowID, e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT) InjectPointer(kMouseId, pos, down);
      else mousePos_ = pos;
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      InjectPointer(kMouseId, WindowToPixels(e.motion.windowID, e.motion.x, e.motion.y),
                    (e.motion.state & SDL_BUTTON_LMASK) != 0);
      break;

    case SDL_TEXTINPUT: InjectText(e.text.text); break;

    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InjectWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);  // fractions from touch pads
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // A touch pad's fingers already move the mouse; only a screen's are pointers.
      const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(e.tfinger.touchId);
      if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) break;
      int w = windowWidth_, h = windowHeight_;
      if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSizeInPixels(window, &w, &h);
      InjectPointer(static_cast<int64_t>(e.tfinger.fingerId), Vec2(e.tfinger.x * w, e.tfinger.y * h),
                    e.type != SDL_FINGERUP);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = input::PadButtonFromSdl(e.cbutton.button)) {
        InjectPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto a = input::PadAxisFromSdl(e.caxis.axis)) InjectPadAxis(*a, e.caxis.value / 32767.0f, e.caxis.which);
      break;

    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SetWindowSize(e.window.data1, e.window.data2);
          onResize(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) { focused_ = true; onFocusChanged(true); }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys let go while the window is away would stay held for ever.
          ReleaseDevices();
          if (focused_) { focused_ = false; onFocusChanged(false); }
          break;
        case SDL_WINDOWEVENT_MINIMIZED: SetAway(true, hidden_); break;
        case SDL_WINDOWEVENT_RESTORED: SetAway(false, hidden_); break;
        // Unmapped (another workspace, a window manager that hides instead of iconifying).
        case SDL_WINDOWEVENT_HIDDEN: SetAway(iconified_, true); break;
        case SDL_WINDOWEVENT_SHOWN: SetAway(iconified_, false); break;
        default: break;
      }
      break;
    // Phones send the app to the background instead of minimizing a window.
    case SDL_APP_DIDENTERBACKGROUND: SetAway(true, hidden_); break;
    case SDL_APP_DIDENTERFOREGROUND: SetAway(false, hidden_); break;
    default: break;
  }
}

}  // namespace rb
