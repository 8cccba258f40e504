// SDL's events through PumpEvents, on SDL's dummy video driver (no display needed).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>

#include "engine/input/Input.h"

namespace rb {
namespace {

// Gives each test a fresh SDL, an 800x600 window and an Input. Tests queue synthetic events with
// Push, Key or Window and then call Frame, which plays the part of one turn of the game loop.
class InputPump : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before SDL_Init, which picks the video driver from this variable.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 800, 600, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    in.emplace();
    in->PumpEvents();  // whatever the driver says about the new window
    // Uses up whatever the new window caused, so the first Frame of a test shows only the events
    // that test pushed.
    in->BeginFrame();
  }
  void TearDown() override {
    // Input is destroyed while SDL is still running; after SDL_Quit its destructor would have no
    // SDL to work with.
    in.reset();
    // The window is null when SetUp stopped early, since gtest runs TearDown even after a fatal
    // failure in SetUp.
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat;
    Push(e);
  }
  // For SIZE_CHANGED, a and b carry the new width and height; the other events used here leave
  // them at 0.
  void Window(Uint8 event, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.data1 = a;
    e.window.data2 = b;
    Push(e);
  }
  // The order matters: PumpEvents takes the queued events in, and BeginFrame then turns them into
  // the state and edges the test reads.
  void Frame() {
    in->PumpEvents();
    in->BeginFrame();
  }

  SDL_Window* window = nullptr;
  // Optional so that it can be built after SDL and the window exist, and destroyed before they go.
  std::optional<Input> in;
};

TEST_F(InputPump, KeysMergeLeftAndRightAndIgnoreRepeats) {
  const ControlId run = in->DefineControl("run");
  const ControlId jump = in->DefineControl("jump");
  in->BindKey(run, Key::Shift);
  in->BindKey(jump, Key::Space);
  // Both shift keys feed the one Key::Shift. Letting go of the left while the right is down must
  // not release the control, so the sides have to be tracked apart.
  Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
  Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
  Frame();
  EXPECT_TRUE(in->Held(run)) << "right shift still down";
  EXPECT_TRUE(in->Pressed(run));
  Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
  Frame();
  EXPECT_TRUE(in->Released(run));

  Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1);  // a repeat without its first press
  Frame();
  EXPECT_FALSE(in->Held(jump));
  Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
  Frame();
  // Press and release arrived before the same frame, so both edges are reported although the key
  // is already up.
  EXPECT_TRUE(in->Pressed(jump) && in->Released(jump));
}

TEST_F(InputPump, TouchesScaleToTheWindowAndTheMouseIsPointerMinusOne) {
  const ControlId attack = in->DefineControl("attack");
  in->BindMouseButton(attack, SDL_BUTTON_RIGHT);
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  // Finger positions are fractions of the window: 0.25 of 800 is 200 and 0.5 of 600 is 300, the
  // position expected below.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  e.tfinger.windowID = SDL_GetWindowID(window);
  Push(e);
  // SDL_Event is a union, so it is cleared before the mouse fields are filled in; finger data
  // would otherwise show through them.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  Push(e);
  e.button.button = SDL_BUTTON_RIGHT;
  Push(e);
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: ignored
  e.button.button = SDL_BUTTON_MIDDLE;
  Push(e);
  Frame();
  // One finger and one mouse. The right button presses attack but adds no pointer of its own.
  ASSERT_EQ(in->Pointers().size(), 2u);
  EXPECT_EQ(in->Pointers()[0].id, 3);
  EXPECT_EQ(in->Pointers()[0].pos, Vec2(200, 300));
  EXPECT_EQ(in->Pointers()[1].id, Input::kMouseId);
  EXPECT_EQ(in->Pointers()[1].pos, Vec2(10, 20));
  EXPECT_TRUE(in->Pressed(attack));

  e = {};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  e.tfinger.windowID = 0;  // no window: the size given by the game is used
  // With these sizes the finger's 0.5, 0.5 becomes 50, 50; the real window's 800x600 would have
  // given 400, 300.
  in->SetWindowSize(100, 100);
  Push(e);
  Frame();
  // The lifted finger is still listed for this frame, at the position its release event carried.
  EXPECT_EQ(in->Pointers()[0].pos, Vec2(50, 50));
  EXPECT_TRUE(in->Pointers()[0].released);
}

TEST_F(InputPump, WheelNotchesLastOneFrameAndFlippedWheelsAreTurnedBack) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 1.5f;
  Push(e);
  e.wheel.preciseY = 2;
  e.wheel.preciseX = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = SDL_TOUCH_MOUSEID;  // a touch's copy: the finger events cover it
  e.wheel.preciseY = 9;
  Push(e);
  Frame();
  // Notches within a frame add up, with the flipped event negated: x is 0 - 1 = -1 and y is 1.5 -
  // 2 = -0.5. The touch copy's 9 is left out.
  EXPECT_EQ(in->Wheel(), Vec2(-1, -0.5f));
  Frame();
  EXPECT_EQ(in->Wheel(), Vec2());
}

TEST_F(InputPump, AppEventsAreRaisedOncePerChange) {
  int quits = 0;
  std::vector<std::pair<int, int>> sizes;
  std::vector<bool> focus, minimized;
  in->onQuit += [&] { ++quits; };
  in->onResize += [&](int w, int h) { sizes.emplace_back(w, h); };
  in->onFocusChanged += [&](bool f) { focus.push_back(f); };
  in->onMinimizedChanged += [&](bool m) { minimized.push_back(m); };
  const ControlId jump = in->DefineControl("jump");
  in->BindKey(jump, Key::Space);
  Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  Frame();
  // The key must be held before focus goes, as no key-up is ever pushed; the release checked at
  // the end can come only from the window events.
  ASSERT_TRUE(in->Held(jump));

  Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  // Doubled on purpose, like RESTORED below: an event that repeats the current state must not call
  // the handlers again.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event e{};
  // Going to the background is reported through onMinimizedChanged too, which gives the last true
  // in the expected list.
  e.type = SDL_APP_DIDENTERBACKGROUND;
  Push(e);
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1024, 768}}));
  // Two losses and one gain make two calls, because only a change of state is passed on.
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(minimized, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(in->Released(jump)) << "keys are let go when the window loses focus";
}

TEST_F(InputPump, AltEnterAndF11AskForFullScreenAndPressNothing) {
  const ControlId submit = in->DefineControl("submit");
  in->BindKey(submit, Key::Enter);
  in->BindKey(submit, Key::F11);
  int toggles = 0;
  in->onToggleFullscreen += [&] { ++toggles; };
  // Like the fixture's Key, but with modifier flags, which decide here whether Enter is a key or a
  // window command.
  auto key = [&](Uint32 type, SDL_Scancode sc, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    Push(e);
  };
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1);  // held: one toggle
  // The key-up no longer carries Alt, yet it belongs to a press that was taken as a command, so it
  // must not reach the control as a release.
  key(SDL_KEYUP, SDL_SCANCODE_RETURN, 0);  // Alt let go first
  key(SDL_KEYDOWN, SDL_SCANCODE_F11, 0);
  key(SDL_KEYUP, SDL_SCANCODE_F11, 0);
  Frame();
  // One toggle for Alt+Enter and one for F11; the repeat and the key-ups add none.
  EXPECT_EQ(toggles, 2);
  EXPECT_FALSE(in->Pressed(submit) || in->Released(submit)) << "the window's keys are no control's";
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LSHIFT);
  Frame();
  EXPECT_TRUE(in->Pressed(submit)) << "Enter without Alt is Enter";
  EXPECT_EQ(toggles, 2);
}

TEST_F(InputPump, AHiddenWindowIsAwayUntilItShowsAndIsRestoredAgain) {
  std::vector<bool> away;
  in->onMinimizedChanged += [&](bool m) { away.push_back(m); };
  // Iconified windows are usually unmapped too; either keeps the window away.
  Window(SDL_WINDOWEVENT_HIDDEN);
  // The window is away already, so this adds a second reason without a second call. SHOWN then
  // removes only the first reason, and it takes RESTORED to bring the window back.
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_SHOWN);
  Frame();
  EXPECT_TRUE(in->IsAway()) << "shown but still minimized";
  Window(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_FALSE(in->IsAway());
  Window(SDL_WINDOWEVENT_HIDDEN);  // another workspace
  Window(SDL_WINDOWEVENT_SHOWN);
  Frame();
  // HIDDEN gives true, RESTORED false, then the second HIDDEN true and SHOWN false. MINIMIZED and
  // the first SHOWN change nothing.
  EXPECT_EQ(away, (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputPump, GamepadsAreOpenedOnPlugAndLetGoOnUnplug) {
  const ControlId jump = in->DefineControl("jump");
  in->BindGamepadButton(jump, PadButton::A);
  const ControlId right = in->DefineControl("right");
  in->BindGamepadAxis(right, PadAxis::LeftX, 1);

  // The dummy driver's window never has keyboard focus, and SDL drops pad input of an
  // unfocused app unless told otherwise.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Creates a pad in software with all standard axes and buttons and no hats. The result is a
  // device index, or negative on failure.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The plug event is waiting in SDL's queue; pumping it is what makes Input open the pad.
  Frame();
  ASSERT_EQ(in->ConnectedGamepads(), 1);

  // The test's own handle, needed to set the virtual pad's state; Input has opened the same device
  // for itself.
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  // Axis values run up to 32767, so 30000 is about 0.92 of full travel to the right, enough to
  // hold the control.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Frame();
  EXPECT_TRUE(in->Pressed(jump));
  EXPECT_TRUE(in->Held(right));
  EXPECT_EQ(in->LastDevice(), InputDevice::Gamepad);

  SDL_JoystickClose(stick);
  // This is the unplug. The button and stick were never set back, so Input has to let go of what
  // the pad held.
  SDL_JoystickDetachVirtual(device);
  Frame();
  EXPECT_EQ(in->ConnectedGamepads(), 0);
  EXPECT_TRUE(in->Released(jump));
  EXPECT_TRUE(in->Released(right));
}

// PumpEvents without SDL's video part started must not consume events: the quit raises no callback
// and stays queued for whoever reads the queue.
TEST(InputPumpWithoutVideo, LeavesTheQueueAlone) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  Input in;
  int quits = 0;
  in.onQuit += [&] { ++quits; };
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  in.PumpEvents();
  EXPECT_EQ(quits, 0);
  // SDL_PEEKEVENT looks without removing, and the 1 is the number of quit events found.
  EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
  SDL_Quit();
}

}  // namespace
}  // namespace rb
