// The players' bindings: the keyboard's two halves and the pads as they come, a new key
// that is in use swapping with the old one (across both keyboard players, who share the
// keyboard), the keys the game keeps, a reset, the profile keeping them across a restart
// and a damaged profile text read as the defaults; and the controls they bind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/store/PersistentStore.h"
#include "stickman/Bindings.h"
#include "stickman/InputController.h"
#include "support/ScratchFiles.h"

namespace rb::bindings {
namespace {

InputCode K(Key k) { return InputCode::OfKey(k); }
InputCode B(PadButton b) { return InputCode::OfButton(b); }
// Reads the first key of the action's list, the one Remap replaces. The list must not be empty, so
// this works for players 1 and 2 only: the keyboard page of player 3 has no keys to take the front
// of.
Key First(const BindingProfile& p, int player, Action a) {
  return static_cast<Key>(p.Of(player, Device::Keyboard).Of(a).front().code);
}

// Every test starts on an empty profile, so Load gives the defaults until the test stores or
// remaps something. Remap and Reset write to the current store themselves, which is why no test
// calls a save.
struct Bindings : ::testing::Test {
  void SetUp() override { PersistentStore::SetCurrent(PersistentStore::OpenInMemory()); }
};

TEST_F(Bindings, TheKeyboardsHalvesAndThePadsStartAsTheGameShipsThem) {
  const BindingProfile p = BindingProfile::Load();
  struct Row {
    Action action;
    Key left, right;
    PadButton pad;
  };
  const Row rows[] = {{Action::MoveLeft, Key::A, Key::Left, PadButton::DpadLeft},
                      {Action::MoveRight, Key::D, Key::Right, PadButton::DpadRight},
                      {Action::Jump, Key::W, Key::Up, PadButton::A},
                      {Action::Attack, Key::F, Key::Period, PadButton::X},
                      {Action::Throw, Key::G, Key::Comma, PadButton::B},
                      {Action::PowerUp1, Key::Digit1, Key::Keypad4, PadButton::LeftShoulder}};
  for (const Row& r : rows) {
    SCOPED_TRACE(ActionLabel(r.action));
    EXPECT_EQ(First(p, 1, r.action), r.left);
    EXPECT_EQ(First(p, 2, r.action), r.right);
    // All four pads start with the same buttons, while the keyboard columns differ by player.
    for (int player = 1; player <= 4; ++player) EXPECT_EQ(p.Of(player, Device::Gamepad).Of(r.action).front(), B(r.pad));
  }
  EXPECT_EQ(p.Of(2, Device::Keyboard).Of(Action::Attack)[1], K(Key::Keypad1)) << "the number pad beside '.'";
  EXPECT_TRUE(p.Of(3, Device::Keyboard).Of(Action::Jump).empty()) << "the keyboard serves two players";
}

// The steps build on one another in a single profile. Player 1's jump goes from W, Space to Up,
// Space and then to Space, Up, so a change to an early step shifts what the later ones expect.
TEST_F(Bindings, AKeyInUseSwapsWithTheOldOneEvenOnTheOtherHalf) {
  BindingProfile p = BindingProfile::Load();
  // Player 1 takes Up, player 2's jump: player 2 jumps with W now.
  ASSERT_TRUE(p.Remap(1, Device::Keyboard, Action::Jump, K(Key::Up)));
  EXPECT_EQ(First(p, 1, Action::Jump), Key::Up);
  EXPECT_EQ(First(p, 2, Action::Jump), Key::W);
  EXPECT_EQ(p.Of(1, Device::Keyboard).Of(Action::Jump)[1], K(Key::Space)) << "the second key stays";
  // Within one player: attack takes throw's G, throw gets F.
  ASSERT_TRUE(p.Remap(1, Device::Keyboard, Action::Attack, K(Key::G)));
  EXPECT_EQ(First(p, 1, Action::Attack), Key::G);
  EXPECT_EQ(First(p, 1, Action::Throw), Key::F);
  // An action's own second key moves to the front, and the first becomes the second.
  ASSERT_TRUE(p.Remap(1, Device::Keyboard, Action::Jump, K(Key::Space)));
  EXPECT_EQ(p.Of(1, Device::Keyboard).Of(Action::Jump), (std::vector<InputCode>{K(Key::Space), K(Key::Up)}));
  // A pad's buttons swap within that player's pad only.
  ASSERT_TRUE(p.Remap(3, Device::Gamepad, Action::Jump, B(PadButton::B)));
  // Jump held A and throw held B, so giving B to jump hands A to throw.
  EXPECT_EQ(p.Of(3, Device::Gamepad).Of(Action::Throw).front(), B(PadButton::A));
  EXPECT_EQ(p.Of(2, Device::Gamepad).Of(Action::Jump).front(), B(PadButton::A)) << "another player's pad is left alone";
  // No key ends up on two actions of the keyboard.
  for (int a = 0; a < kActionCount; ++a) {
    // Compares each key of player 1 with every action of player 2, the same action included, since
    // a key must not serve both halves even for the same move. Two actions within one half are not
    // compared here.
    for (int b = 0; b < kActionCount; ++b) {
      for (const InputCode& c : p.Of(1, Device::Keyboard).actions[a]) {
        const auto& other = p.Of(2, Device::Keyboard).actions[b];
        EXPECT_EQ(std::find(other.begin(), other.end(), c), other.end()) << c.Name();
      }
    }
  }
}

TEST_F(Bindings, TheGamesOwnKeysAndTheOtherDevicesInputsAreRefused) {
  BindingProfile p = BindingProfile::Load();
  // A copy taken before the attempts, to compare whole pages with afterwards.
  const BindingProfile before = p;
  EXPECT_FALSE(p.Remap(1, Device::Keyboard, Action::Jump, K(Key::Escape)));
  EXPECT_FALSE(p.Remap(1, Device::Keyboard, Action::Jump, K(Key::Backspace)));
  EXPECT_FALSE(p.Remap(1, Device::Gamepad, Action::Jump, B(PadButton::Start)));
  // A free key is still refused on a pad's page, and the next line tries the reverse, a pad button
  // on a keyboard page.
  EXPECT_FALSE(p.Remap(1, Device::Gamepad, Action::Jump, K(Key::J)));
  EXPECT_FALSE(p.Remap(1, Device::Keyboard, Action::Jump, B(PadButton::Y)));
  EXPECT_FALSE(p.Remap(3, Device::Keyboard, Action::Jump, K(Key::J))) << "no third keyboard player";
  EXPECT_FALSE(p.Remap(5, Device::Gamepad, Action::Jump, B(PadButton::Y)));
  // Both halves are compared, because a swap started for player 1 could also have changed player
  // 2's page.
  for (int player = 1; player <= 2; ++player) EXPECT_EQ(p.Of(player, Device::Keyboard), before.Of(player, Device::Keyboard));
  EXPECT_EQ(p.Of(1, Device::Gamepad), before.Of(1, Device::Gamepad));
  // This also shows that Load by itself does not write the defaults into the profile.
  EXPECT_FALSE(PersistentStore::Current().HasKey("ControlsKeyboard1")) << "nothing refused is stored";
}

// Needs a store on disk in place of the fixture's in-memory one, as the second Open must find what
// the first one wrote.
TEST_F(Bindings, RemappingsSurviveARestartAndAResetPutsThePageBack) {
  testfiles::TempDir dir;
  const std::string file = dir.File("profile.db");
  PersistentStore::SetCurrent(PersistentStore::Open(file));
  {
    // The block ends this profile object before the restart, so the values checked later can only
    // come from the file.
    BindingProfile p = BindingProfile::Load();
    ASSERT_TRUE(p.Remap(2, Device::Keyboard, Action::Attack, K(Key::Slash)));
    ASSERT_TRUE(p.Remap(4, Device::Gamepad, Action::Throw, B(PadButton::RightStick)));
  }
  // The first store is shut down before the same file is opened again.
  PersistentStore::Current().Shutdown();
  PersistentStore::SetCurrent(PersistentStore::Open(file));
  BindingProfile again = BindingProfile::Load();
  EXPECT_EQ(First(again, 2, Action::Attack), Key::Slash);
  // The second key was never remapped, yet it has to come back as well: the stored list holds more
  // than the changed key.
  EXPECT_EQ(again.Of(2, Device::Keyboard).Of(Action::Attack)[1], K(Key::Keypad1));
  EXPECT_EQ(again.Of(4, Device::Gamepad).Of(Action::Throw).front(), B(PadButton::RightStick));
  again.Reset(2, Device::Keyboard);
  EXPECT_EQ(again.Of(2, Device::Keyboard), BindingProfile::Defaults(2, Device::Keyboard));
  // A fresh Load sees the defaults too, so Reset changed the stored page and not only the object
  // in memory.
  EXPECT_EQ(BindingProfile::Load().Of(2, Device::Keyboard), BindingProfile::Defaults(2, Device::Keyboard));
}

// After the swap player 1 holds Up and player 2 holds W. Resetting player 2 alone brings Up back
// to that half, so Reset must also remove it from player 1's page, or one key would make both
// jump.
TEST_F(Bindings, ResettingOneHalfTakesBackItsKeysFromTheOther) {
  BindingProfile p = BindingProfile::Load();
  ASSERT_TRUE(p.Remap(2, Device::Keyboard, Action::Jump, K(Key::W)));  // player 1 jumps with Up now
  p.Reset(2, Device::Keyboard);
  EXPECT_EQ(First(p, 2, Action::Jump), Key::Up);
  const auto& jump1 = p.Of(1, Device::Keyboard).Of(Action::Jump);
  EXPECT_EQ(std::find(jump1.begin(), jump1.end(), K(Key::Up)), jump1.end()) << "Up is not on both halves";
}

// Damage is judged at three levels: a text that is not a JSON object loses the whole page, an
// action without a usable entry keeps its own default, and a bad entry costs only itself.
TEST_F(Bindings, DamagedStoredBindingsReadAsTheDefaultsAndNeverLeaveAnActionEmpty) {
  PersistentStore& s = PersistentStore::Current();
  s.SetString("ControlsKeyboard1", "{not json");
  // Jump has an unknown name and a number, MoveLeft is an empty list, Fly is no action, and Attack
  // names J twice.
  s.SetString("ControlsKeyboard2", R"({"Jump": ["Nope", 7], "MoveLeft": [], "Fly": ["A"], "Attack": ["J", "J"]})");
  // Valid JSON, but an array where an object by action is expected.
  s.SetString("ControlsGamepad1", R"(["A"])");
  s.SetString("ControlsGamepad2", R"({"Jump": ["Y"], "Attack": ["RT+", "Left stick X-"]})");
  const BindingProfile p = BindingProfile::Load();
  EXPECT_EQ(p.Of(1, Device::Keyboard), BindingProfile::Defaults(1, Device::Keyboard));
  EXPECT_EQ(First(p, 2, Action::Jump), Key::Up) << "nothing usable: the default stays";
  EXPECT_EQ(First(p, 2, Action::MoveLeft), Key::Left);
  // The repeated J is kept once, and the default second key, Keypad1, is gone: a usable stored
  // list replaces the default one instead of adding to it.
  EXPECT_EQ(p.Of(2, Device::Keyboard).Of(Action::Attack), (std::vector<InputCode>{K(Key::J)}));
  EXPECT_EQ(p.Of(1, Device::Gamepad), BindingProfile::Defaults(1, Device::Gamepad));
  EXPECT_EQ(p.Of(2, Device::Gamepad).Of(Action::Jump).front(), B(PadButton::Y));
  // The sign at the end of an axis name gives its direction: "RT+" reads as the right trigger with
  // 1, "Left stick X-" as the left stick's X with -1.
  EXPECT_EQ(p.Of(2, Device::Gamepad).Of(Action::Attack),
            (std::vector<InputCode>{InputCode::OfAxis(PadAxis::RightTrigger, 1), InputCode::OfAxis(PadAxis::LeftX, -1)}));
}

TEST_F(Bindings, TheSinglePlayerHasBothHalvesAndAVersusPlayerOnlyTheirDevice) {
  Input in;
  BindingProfile p = BindingProfile::Load();
  // Q was free, so nothing is swapped and W is left without a jump, which the second press below
  // relies on.
  ASSERT_TRUE(p.Remap(1, Device::Keyboard, Action::Jump, K(Key::Q)));
  ApplySinglePlayer(in, p);
  ApplyPlayer(in, p, 1, {DeviceChoice::Kind::Keyboard, 1, -1});
  // The 7 ties player 2 to that one pad: button A on pad 8 still makes the single player jump, but
  // not this one.
  ApplyPlayer(in, p, 2, {DeviceChoice::Kind::Gamepad, 1, 7});
  const ControlId solo = in.Find(controls::kJump), one = in.Find("P1.Jump"), two = in.Find("P2.Jump");
  struct Press {
    const char* what;
    std::function<void(bool)> hold;
    // Which of the three jump controls should be held during the press.
    bool solo, one, two;
  };
  const Press presses[] = {
      {"Q, player 1's new jump", [&](bool d) { in.InjectKey(Key::Q, d); }, true, true, false},
      {"W, no longer", [&](bool d) { in.InjectKey(Key::W, d); }, false, false, false},
      {"Up, player 2's key", [&](bool d) { in.InjectKey(Key::Up, d); }, true, false, false},
      {"A on pad 7", [&](bool d) { in.InjectPadButton(PadButton::A, d, 7); }, true, false, true},
      {"A on pad 8", [&](bool d) { in.InjectPadButton(PadButton::A, d, 8); }, true, false, false},
  };
  // The release and its extra frame keep the rows apart. If Q stayed down, the single player's
  // jump would still be held when W is tried, where it must not be.
  for (const Press& pr : presses) {
    SCOPED_TRACE(pr.what);
    pr.hold(true);
    in.BeginFrame();
    EXPECT_EQ(in.Held(solo), pr.solo);
    EXPECT_EQ(in.Held(one), pr.one);
    EXPECT_EQ(in.Held(two), pr.two);
    pr.hold(false);
    in.BeginFrame();
  }
}

}  // namespace
}  // namespace rb::bindings
