// A versus's devices as SDL delivers them (the dummy video driver and SDL's virtual
// gamepads, in-process): the keyboard's two halves and two pads drive four stickmen at
// once and no press of one player reaches another; a pad unplugged and plugged back keeps
// its player, and the round waits for it meanwhile.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "match/VersusFixture.h"
#include "stickman/CharacterInformation.h"
#include "stickman/PlayerInput.h"

namespace rb {
namespace {

using versus::SeatKind;

struct VersusDevices : matchtest::VersusScene {
  SDL_Window* window = nullptr;
  std::vector<int> devices;  // SDL's virtual joystick device indices
  std::vector<SDL_Joystick*> sticks;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The dummy window never has the keyboard focus; pads must still be heard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    window = SDL_CreateWindow("test", 0, 0, 640, 360, 0);
    VersusScene::SetUp();
    pump = [this] { input.PumpEvents(); };
  }
  void TearDown() override {
    for (SDL_Joystick* s : sticks) {
      if (s) SDL_JoystickClose(s);
    }
    VersusScene::TearDown();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }
  // A new virtual pad, opened by the game at its next frame; its id there.
  int PlugPad() {
    const int before = static_cast<int>(input.GamepadIds().size());
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    sticks.push_back(stick);
    Frame();
    EXPECT_EQ(static_cast<int>(input.GamepadIds().size()), before + 1);
    return SDL_JoystickInstanceID(stick);
  }
  SDL_Joystick* Stick(int id) {
    for (SDL_Joystick* s : sticks) {
      if (s && SDL_JoystickInstanceID(s) == id) return s;
    }
    return nullptr;
  }
  void PadButton(int id, SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(Stick(id), b, down ? 1 : 0); }
  void PadAxis(int id, SDL_GameControllerAxis a, int16_t v) { SDL_JoystickSetVirtualAxis(Stick(id), a, v); }
  void Unplug(int id) {
    for (SDL_Joystick*& s : sticks) {
      if (s && SDL_JoystickInstanceID(s) == id) {
        const int index = [&] {
          for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
          }
          return -1;
        }();
        SDL_JoystickClose(s);
        s = nullptr;
        SDL_JoystickDetachVirtual(index);
      }
    }
    Frame();
  }
  PlayerInput& Controls(int seat) { return *Vs().FighterOf(seat)->GetComponent<PlayerInput>(); }
};

TEST_F(VersusDevices, FourPlayersOnTwoKeyboardHalvesAndTwoPadsEachMoveOnlyTheirOwn) {
  OpenJoin();
  const int padA = PlugPad(), padB = PlugPad();
  input.InjectKey(Key::Space, true);
  input.InjectKey(Key::Enter, true);
  PadButton(padA, SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  PadButton(padB, SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  input.InjectKey(Key::Space, false);
  input.InjectKey(Key::Enter, false);
  PadButton(padA, SDL_CONTROLLER_BUTTON_A, false);
  PadButton(padB, SDL_CONTROLLER_BUTTON_A, false);
  Frame(3);
  const versus::Roster& r = Ui().roster;
  ASSERT_EQ(r.seats[0].kind, SeatKind::KeyboardLeft);
  ASSERT_EQ(r.seats[1].kind, SeatKind::KeyboardRight);
  ASSERT_EQ(r.seats[2].pad, padA);
  ASSERT_EQ(r.seats[3].pad, padB);
  EXPECT_EQ(r.Fighters(), 4) << "joining presses changed nobody's choice but their own";
  StartAndFight();
  Frame(60);  // everyone down from their spawn points

  struct Device {
    const char* what;
    int seat;
    std::function<void(bool)> runRight;  // held or let go
    std::function<void(bool)> jump;
  };
  const Device devices[] = {
      {"the left half's D", 0, [&](bool d) { input.InjectKey(Key::D, d); }, [&](bool d) { input.InjectKey(Key::W, d); }},
      {"the right half's arrow", 1, [&](bool d) { input.InjectKey(Key::Right, d); },
       [&](bool d) { input.InjectKey(Key::Up, d); }},
      {"pad A's d-pad", 2, [&](bool d) { PadButton(padA, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, d); },
       [&](bool d) { PadButton(padA, SDL_CONTROLLER_BUTTON_A, d); }},
      {"pad B's stick", 3, [&](bool d) { PadAxis(padB, SDL_CONTROLLER_AXIS_LEFTX, d ? 30000 : 0); },
       [&](bool d) { PadButton(padB, SDL_CONTROLLER_BUTTON_A, d); }},
  };
  for (const Device& dev : devices) {
    SCOPED_TRACE(dev.what);
    // A jump first, from the ground (an arena's springs and platforms move fighters).
    ASSERT_TRUE(FrameUntil([&] { return Vs().FighterOf(dev.seat)->isGrounded; }, 60 * 5));
    std::vector<float> since;
    for (int seat = 0; seat < 4; ++seat) since.push_back(Vs().FighterOf(seat)->sinceJumped);
    dev.jump(true);
    Frame(2);
    dev.jump(false);
    Frame(1);
    for (int seat = 0; seat < 4; ++seat) {
      const float now = Vs().FighterOf(seat)->sinceJumped;
      if (seat == dev.seat) EXPECT_LT(now, 0.1f) << "jumped";
      else EXPECT_GT(now, since[static_cast<size_t>(seat)]) << "seat " << seat + 1 << " jumped too";
    }
    Frame(60);  // back on the ground
    dev.runRight(true);
    Frame(20);
    for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(Controls(seat).rightDown(), seat == dev.seat) << "seat " << seat + 1;
    EXPECT_LT(Vs().FighterOf(dev.seat)->mainRig->velocity().z, -0.5f) << "running right, towards -z";
    dev.runRight(false);
    Frame(10);
  }
}

TEST_F(VersusDevices, APadUnpluggedAndPluggedBackKeepsItsPlayerAndHoldsTheRoundMeanwhile) {
  OpenJoin();
  const int pad = PlugPad();
  Ui().JoinWith(SeatKind::KeyboardLeft);
  PadButton(pad, SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  PadButton(pad, SDL_CONTROLLER_BUTTON_A, false);
  Frame(3);
  ASSERT_EQ(Ui().roster.seats[1].pad, pad);
  StartAndFight();
  Unplug(pad);
  Frame();
  EXPECT_TRUE(Ui().roster.seats[1].padMissing);
  EXPECT_TRUE(Vs().Paused()) << "Reconnect the controller";
  const double held = world->time().time();
  input.InjectKey(Key::D, true);  // the other player cannot play on meanwhile
  Frame(30);
  EXPECT_EQ(world->time().time(), held);
  input.InjectKey(Key::D, false);
  const int again = PlugPad();
  Frame();
  EXPECT_NE(again, pad) << "SDL gives a replugged pad a new id";
  EXPECT_EQ(Ui().roster.seats[1].pad, again) << "the same player's";
  EXPECT_FALSE(Vs().Paused());
  PadButton(again, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame(20);
  EXPECT_TRUE(Controls(1).rightDown());
  EXPECT_FALSE(Controls(0).rightDown());
  PadButton(again, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
}

}  // namespace
}  // namespace rb
