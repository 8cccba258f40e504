// The game's input: named controls ("jump", "attack", ...) held by keys, mouse buttons,
// gamepads and virtual presses, plus the pointers (mouse and touches).
//
// Keyboard, on-screen buttons, gamepad and the simulation autopilot all press the same
// controls, so the game reads one record whoever drives it. Once per frame the loop calls
// PumpEvents() (SDL's events become Inject... calls) and BeginFrame() (the edges collected
// since the last frame become this frame's Pressed/Released); the game then reads Held,
// Pressed, Released and Pointers(), which stay fixed until the next BeginFrame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/input/Keys.h"
#include "engine/input/Pointer.h"

namespace rb {

// What the player last pressed something with.
enum class InputDevice : uint8_t { None, Keyboard, Mouse, Touch, Gamepad };

struct ControlId {
  int32_t index = -1;
  bool IsValid() const { return index >= 0; }
  bool operator==(const ControlId&) const = default;
};

class Input {
 public:
  static constexpr int64_t kMouseId = -1;
  static constexpr int kMouseButtons = 8;  // SDL numbering: 1 left, 2 middle, 3 right

  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The same name gives the same id. An empty name is logged and gives an invalid id.
  ControlId DefineControl(std::string name);
  ControlId Find(std::string_view name) const;
  std::string_view ControlName(ControlId control) const;
  size_t ControlCount() const { return controls_.size(); }

  // Binding the same thing twice binds it once. Bad arguments are logged and ignored.
  void BindKey(ControlId control, Key key);
  void BindMouseButton(ControlId control, int button);
  void BindGamepadButton(ControlId control, PadButton button);
  // Held while the axis value times `direction` (+1 or -1) reaches `threshold` (0.05..1).
  void BindGamepadAxis(ControlId control, PadAxis axis, float direction, float threshold = 0.5f);
  void ClearBindings(ControlId control);
  // Keys bound to a control, in binding order (for the controls screen).
  std::vector<Key> KeysOf(ControlId control) const;
  std::vector<PadButton> PadButtonsOf(ControlId control) const;

  // This frame's state; false for an invalid id.
  bool Held(ControlId control) const;
  bool Pressed(ControlId control) const;   // went down since the last frame
  bool Released(ControlId control) const;  // went up since the last frame

  // Virtual presses (on-screen buttons, the autopilot, replays). Each source holds the
  // control until it releases it; pressing twice from one source is one press.
  void Press(ControlId control, int source);
  void Release(ControlId control, int source);

  // Touches and the mouse; a pointer is listed while down and in the frame it went up.
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  Vec2 MousePosition() const { return mousePos_; }
  // The mouse wheel's turn this frame, in notches (x right, y away from the user, as SDL
  // counts them: positive y scrolls a list up); taken at the mouse's position.
  Vec2 Wheel() const { return wheel_; }
  // The text typed since the last frame (UTF-8), as the keyboard layout or an on-screen
  // keyboard gives it; for text fields. Keys still press their controls as well.
  const std::string& Typed() const { return typed_; }
  // True when the device has a touch screen: SDL reports one, or a finger has touched.
  bool HasTouchScreen() const { return touchScreen_; }
  // The device of the latest press (a key, a mouse button, a finger, a pad button or a
  // stick pushed past half way) up to this frame; None before any. Virtual presses are no
  // device and leave it as it was.
  InputDevice LastDevice() const { return lastDevice_; }

  // What PumpEvents turns SDL's events into; tests and tools call them directly.
  void InjectKey(Key key, bool down);
  void InjectMouseButton(int button, bool down);
  // Pads are told apart by an id (SDL's joystick instance id); any pad drives the controls.
  void InjectPadButton(PadButton button, bool down, int pad = 0);
  // Sticks -1..1, triggers 0..1; values outside are clamped.
  void InjectPadAxis(PadAxis axis, float value, int pad = 0);
  void RemovePad(int pad);
  void InjectPointer(int64_t id, Vec2 pos, bool down);
  // Adds to this frame's wheel turn (notches; SDL's flipped direction already undone).
  void InjectWheel(Vec2 notches);
  // Text typed (UTF-8); control characters are dropped.
  void InjectText(std::string_view utf8);
  // Lets go of every key, mouse button, pad and pointer (the window lost focus, so their
  // releases would never arrive). Virtual presses stay.
  void ReleaseDevices();

  void BeginFrame();

  // Reads SDL's queued events when SDL video is initialised; does nothing otherwise. Opens
  // and closes game controllers as they are plugged in and out.
  void PumpEvents();
  // Touch positions are SDL's normalised values times the window size. The size comes from
  // the touched window when SDL knows it, else from here (and from resize events).
  void SetWindowSize(int width, int height);
  // Game controllers PumpEvents has opened.
  int ConnectedGamepads() const { return static_cast<int>(controllers_.size()); }

  Event<> onQuit;
  Event<int, int> onResize;
  Event<bool> onFocusChanged;      // true: the game has focus
  Event<bool> onMinimizedChanged;  // true: minimized, hidden or sent to the background
  // Alt+Enter or F11: the player asks for full screen (or back). These keys reach no control.
  Event<> onToggleFullscreen;
  // True while the window is minimized, hidden or in the background: nothing of it shows.
  bool IsAway() const { return minimized_; }

 private:
  enum class Source : uint8_t { Key, Mouse, PadButton, PadAxis };
  struct Binding {
    Source source;
    int code;
    float direction = 1;
    float threshold = 0.5f;
    bool operator==(const Binding& o) const { return source == o.source && code == o.code && direction == o.direction; }
  };
  struct Control {
    std::string name;
    std::vector<Binding> bindings;
    std::vector<int> virtualSources;
    bool live = false;  // held right now
    bool held = false, pressed = false, released = false;  // this frame's
    bool pendingPressed = false, pendingReleased = false;  // since the last frame
  };
  struct Pad {
    int id;
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes{};
  };
  struct PointerState {
    int64_t id;
    Vec2 pos;
    bool live = false;
    bool pendingPressed = false, pendingReleased = false;
  };
  struct Controller {
    int instanceId;
    void* handle;  // SDL_GameController
  };

  Control* Get(ControlId c);
  const Control* Get(ControlId c) const;
  Control* GetForBinding(ControlId c, const char* what);
  void AddBinding(Control& c, Binding b);
  bool Active(const Binding& b) const;
  void Refresh(Control& c);
  void RefreshAll();
  Pad& PadById(int id);
  void HandleEvent(const void* sdlEvent);
  void OpenController(int deviceIndex);
  void CloseController(int instanceId);
  void SetScancode(int scancode, bool down);
  // A mouse position in the window's points as the frame's pixels.
  Vec2 WindowToPixels(uint32_t windowId, int x, int y) const;
  void SetAway(bool iconified, bool hidden);

  std::vector<Control> controls_;
  std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
  std::array<bool, kMouseButtons + 1> mouse_{};
  std::vector<Pad> pads_;
  std::vector<PointerState> pointerStates_;
  std::vector<Pointer> pointers_;
  Vec2 mousePos_;
  Vec2 wheel_, pendingWheel_;
  std::string typed_, pendingTyped_;

  // Physical keys behind each Key (both shift keys are one Key; releasing one keeps it held).
  std::array<uint8_t, 512> scancodeDown_{};
  std::array<uint8_t, static_cast<size_t>(Key::Count)> scancodesHeld_{};
  std::vector<Controller> controllers_;
  int windowWidth_ = 0, windowHeight_ = 0;
  bool padsTried_ = false, ownsPadSubsystem_ = false;
  bool focused_ = true, minimized_ = false;  // minimized_: iconified_ or hidden_
  bool iconified_ = false, hidden_ = false;
  bool touchScreen_ = false;
  InputDevice lastDevice_ = InputDevice::None, pendingDevice_ = InputDevice::None;
};

}  // namespace rb
