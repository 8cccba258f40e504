// The on-screen controls press the same named controls as the keys, finger by finger, and
// only while the player may act; the stick presses the run controls while its knob leans.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "stickman/InputController.h"
#include "ui/GameControls.h"

using namespace rb;

namespace {

struct Controls : ::testing::Test {
  Input input;
  World world;
  InputController* control = nullptr;
  GameControls* pad = nullptr;
  std::vector<GameControls::Button> layout = GameControls::Layout(1280, 720);

  void SetUp() override {
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
    GameObject& g = world.CreateObject("ui");
    control = &g.AddComponent<InputController>();
    pad = &g.AddComponent<GameControls>();
    pad->moveStyle = GameControls::MoveStyle::Arrows;
    control->ShowController();
  }
  void TearDown() override { Services::Get().input = nullptr; }
  void Frame() {
    input.BeginFrame();
    world.Step(1.0f / 60.0f);
  }
  Vec2 Center(const char* control) {
    for (const auto& b : layout) {
      if (std::string(b.control) == control) return b.center;
    }
    ADD_FAILURE() << "no button " << control;
    return {};
  }
  bool Held(const char* c) { return input.Held(input.Find(c)); }
  // A pointer goes down, moves or lifts, and the controls see it.
  void Touch(int64_t id, Vec2 at, bool down = true) {
    input.InjectPointer(id, at, down);
    Frame();
    Frame();  // the screen's presses show from the next frame
  }
};

struct StickControls : Controls {
  Vec2 stick;  // the stick's middle on the 1280x720 screen
  void SetUp() override {
    Controls::SetUp();
    pad->moveStyle = GameControls::MoveStyle::Stick;
    layout = GameControls::Layout(1280, 720, true);
    stick = pad->stick.CenterOnScreen({1280, 720});
  }
};

TEST_F(Controls, EachFingerHoldsItsButton) {
  input.InjectPointer(1, Center(controls::kLeft), true);
  input.InjectPointer(2, Center(controls::kJump) + Vec2(20, 10), true);  // near the edge still counts
  Frame();
  Frame();  // the screen's presses show from the next frame
  EXPECT_TRUE(Held(controls::kLeft));
  EXPECT_TRUE(Held(controls::kJump));
  EXPECT_FALSE(Held(controls::kAttack));
  input.InjectPointer(2, Center(controls::kJump), false);
  Frame();
  Frame();
  EXPECT_TRUE(Held(controls::kLeft));
  EXPECT_FALSE(Held(controls::kJump));
}

TEST_F(Controls, TheMouseAttacksAnywhereButOnAButton) {
  input.InjectPointer(Input::kMouseId, {640, 300}, true);
  Frame();
  Frame();
  EXPECT_TRUE(Held(controls::kAttack));
  input.InjectPointer(Input::kMouseId, {640, 300}, false);
  input.InjectPointer(Input::kMouseId, Center(controls::kRight), true);
  Frame();
  Frame();
  EXPECT_FALSE(Held(controls::kAttack));
  EXPECT_TRUE(Held(controls::kRight));
}

TEST_F(Controls, HiddenControlsLetGoAndIgnoreFingers) {
  input.InjectPointer(1, Center(controls::kThrow), true);
  Frame();
  Frame();
  ASSERT_TRUE(Held(controls::kThrow));
  control->HideController(false);
  Frame();
  Frame();
  EXPECT_FALSE(Held(controls::kThrow));
  EXPECT_FALSE(pad->visible());
}

// A button left off the screen (the tutorial reveals them one by one) takes no finger and
// has no place to point at; put back, it works again.
TEST_F(Controls, AButtonLeftOffTheScreenTakesNoFinger) {
  pad->SetButtonShown(controls::kJump, false);
  EXPECT_FALSE(pad->SpotOf(controls::kJump, 1280, 720));
  Touch(1, Center(controls::kJump));
  EXPECT_FALSE(Held(controls::kJump));
  Touch(1, Center(controls::kJump), false);
  pad->SetButtonShown(controls::kJump, true);
  auto spot = pad->SpotOf(controls::kJump, 1280, 720);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->center, Center(controls::kJump));
  Touch(1, Center(controls::kJump));
  EXPECT_TRUE(Held(controls::kJump));
}

TEST_F(StickControls, TheStickGoesWithTheRunningButtons) {
  pad->SetButtonShown(controls::kLeft, false);
  pad->SetButtonShown(controls::kRight, false);
  EXPECT_FALSE(pad->SpotOf(controls::kLeft, 1280, 720));
  Touch(1, stick + Vec2(-60, 30));
  EXPECT_FALSE(pad->stick.mPressed);
  EXPECT_FALSE(Held(controls::kLeft));
  Touch(1, stick, false);
  pad->SetButtonShown(controls::kLeft, true);
  pad->SetButtonShown(controls::kRight, true);
  auto spot = pad->SpotOf(controls::kRight, 1280, 720);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->center, stick) << "the running controls point at the stick";
  Touch(1, stick + Vec2(-60, 30));
  EXPECT_TRUE(Held(controls::kLeft));
}

TEST_F(Controls, ButtonsAndTheStickStayOnScreenAndApartOnEveryShape) {
  const UIGamePad pad;
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1440, 720}, Vec2{960, 720}, Vec2{2400, 1080}}) {
    for (bool withStick : {false, true}) {
      auto b = GameControls::Layout(size.x, size.y, withStick);
      for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_GE(b[i].center.x - b[i].radius, 0) << b[i].control;
        EXPECT_LE(b[i].center.x + b[i].radius, size.x) << b[i].control;
        EXPECT_LE(b[i].center.y + b[i].radius, size.y) << b[i].control;
        for (size_t j = 0; j < i; ++j) {
          float d = (b[i].center - b[j].center).Length();
          EXPECT_GT(d, b[i].radius + b[j].radius) << b[i].control << " overlaps " << b[j].control << " at " << size.x;
        }
      }
      if (!withStick) continue;
      // The stick's drawing, the knob at full reach included, is on screen and clear of
      // every button.
      const float s = size.y / 720;
      const Vec2 at = pad.CenterOnScreen(size), half = pad.DrawnHalfSize(s);
      EXPECT_GE(at.x - half.x, 0) << size.x;
      EXPECT_LE(at.y + half.y, size.y) << size.x;
      const float reach = (pad.joystickRadius + UIGamePad::kKnobRadius) * s;
      for (const auto& button : b) {
        EXPECT_GT((button.center - at).Length(), reach + button.radius) << button.control << " at " << size.x;
        for (float side : {-1.0f, 1.0f}) {
          Vec2 arrow = at + Vec2(side * UIGamePad::kArrowOffset * s, 0);
          EXPECT_GT((button.center - arrow).Length(), 20 * s + button.radius) << button.control << " at " << size.x;
        }
      }
    }
  }
}

TEST_F(Controls, TheStickShowsOnATouchScreenUnlessAStyleIsChosen) {
  pad->moveStyle = GameControls::MoveStyle::Auto;
  Touch(Input::kMouseId, {640, 300});
  EXPECT_FALSE(pad->UsesStick()) << "a mouse is no touch screen";
  Touch(Input::kMouseId, {640, 300}, false);
  Touch(3, {640, 300});
  EXPECT_TRUE(pad->UsesStick());
  pad->moveStyle = GameControls::MoveStyle::Arrows;
  EXPECT_FALSE(pad->UsesStick());
  for (const auto& b : GameControls::Layout(1280, 720, true)) {
    EXPECT_NE(std::string(b.control), controls::kLeft);
    EXPECT_NE(std::string(b.control), controls::kRight);
  }
}

// A keyboard or pad player has no use for the buttons: they give way to the small HUD at
// the first key or pad press, and come back at a touch or at a mouse press where a button
// is (which presses it); the mouse attacking elsewhere leaves the HUD as it is.
TEST_F(Controls, KeysAndPadsSwapTheButtonsForTheHudAndAPressOnAButtonBringsThemBack) {
  EXPECT_TRUE(pad->ButtonsShown());
  struct Step {
    std::function<void()> act;
    bool shown;
    const char* held;  // the control held afterwards, if any
  } steps[] = {
      {[&] { input.InjectKey(Key::D, true); }, false, controls::kRight},
      {[&] { input.InjectKey(Key::D, false); }, false, nullptr},
      {[&] { input.InjectMouseButton(1, true), input.InjectPointer(Input::kMouseId, {640, 300}, true); }, false,
       controls::kAttack},
      {[&] { input.InjectMouseButton(1, false), input.InjectPointer(Input::kMouseId, {640, 300}, false); }, false,
       nullptr},
      {[&] { input.InjectMouseButton(1, true), input.InjectPointer(Input::kMouseId, Center(controls::kJump), true); },
       true, controls::kJump},
      {[&] { input.InjectMouseButton(1, false), input.InjectPointer(Input::kMouseId, Center(controls::kJump), false); },
       true, nullptr},
      {[&] { input.InjectPadButton(PadButton::A, true); }, false, controls::kJump},
      {[&] { input.InjectPadButton(PadButton::A, false); }, false, nullptr},
      {[&] { input.InjectPointer(7, {640, 300}, true); }, true, nullptr},  // a finger anywhere
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].act();
    Frame();
    Frame();
    EXPECT_EQ(pad->ButtonsShown(), steps[i].shown) << "step " << i;
    for (const char* c : {controls::kRight, controls::kAttack, controls::kJump}) {
      EXPECT_EQ(Held(c), steps[i].held && std::string(steps[i].held) == c) << "step " << i << " " << c;
    }
  }
}

// The power-ups go 1, 2, 3 from the top button down, on the keys and on the pad, and the
// buttons say so on a desktop or once a key or pad was used; a touch screen shows none.
TEST_F(Controls, PowerUpButtonsCarryTheirKeysFromTheTopDown) {
  float lastY = -1;
  for (int i = 0; i < 3; ++i) {
    const float y = Center(controls::kPowerUp[i]).y;
    EXPECT_GT(y, lastY) << "power-up " << i << " sits under the one before";
    lastY = y;
    EXPECT_EQ(GameControls::KeyLabel(controls::kPowerUp[i], InputDevice::Keyboard), std::to_string(i + 1));
  }
  EXPECT_EQ(GameControls::KeyLabel(controls::kPowerUp[0], InputDevice::Gamepad), "LB");
  EXPECT_EQ(GameControls::KeyLabel(controls::kPowerUp[2], InputDevice::Gamepad), "Y");
  EXPECT_EQ(GameControls::KeyLabel(controls::kPowerUp[0], InputDevice::Touch), "");
  EXPECT_EQ(GameControls::LabelDevice(), InputDevice::Keyboard) << "a desktop, nothing pressed yet";
  input.InjectPadButton(PadButton::Y, true);
  Frame();
  EXPECT_EQ(GameControls::LabelDevice(), InputDevice::Gamepad);
  input.InjectPointer(3, {640, 300}, true);
  Frame();
  EXPECT_EQ(GameControls::LabelDevice(), InputDevice::None) << "a touch screen";
}

// What the camera keeps the arena clear of: with the buttons, the power-ups' column (their
// charges beside them included) on the left, the attack and throw on the right, and the
// bottom row's height; with the HUD only its strip along the bottom.
TEST_F(Controls, TheRoomKeepsEveryButtonOffTheArena) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{2340, 1080}, Vec2{1280, 400}}) {
    for (bool withStick : {false, true}) {
      SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + (withStick ? " stick" : ""));
      const ScreenRoom room = GameControls::Room(size.x, size.y, withStick, true);
      const float s = size.y / 720;
      for (const auto& b : GameControls::Layout(size.x, size.y, withStick)) {
        const bool left = b.center.x + b.radius + 30 * s <= room.left;
        const bool right = b.center.x - b.radius >= size.x - room.right;
        const bool below = b.center.y - b.radius >= size.y - room.bottom;
        EXPECT_TRUE(left || right || below) << b.control << " lies over the arena";
      }
      if (withStick) {
        const UIGamePad stick;
        EXPECT_GE(room.bottom, size.y - (stick.CenterOnScreen(size).y - UIGamePad::kRingRadius * s));
      }
      const ScreenRoom hud = GameControls::Room(size.x, size.y, withStick, false);
      EXPECT_EQ(hud.left + hud.right + hud.top, 0);
      EXPECT_GT(hud.bottom, 0);
      EXPECT_LT(hud.bottom, room.bottom);
    }
  }
}

TEST_F(StickControls, TheKnobRunsThePlayerPastTheDeadZone) {
  Touch(1, stick + Vec2(-10, 30));  // leaning left, but inside the dead zone
  EXPECT_TRUE(pad->stick.mPressed);
  EXPECT_FALSE(Held(controls::kLeft));
  EXPECT_FALSE(Held(controls::kRight));
  Touch(1, stick + Vec2(-60, 30));
  EXPECT_TRUE(Held(controls::kLeft));
  EXPECT_FALSE(Held(controls::kRight));
  EXPECT_TRUE(control->leftDown);
  Touch(1, stick + Vec2(200, -40));  // over to the right, beyond the knob's reach
  EXPECT_FALSE(Held(controls::kLeft));
  EXPECT_TRUE(Held(controls::kRight));
  EXPECT_TRUE(control->rightDown);
  EXPECT_FALSE(control->leftDown);
  Touch(1, stick + Vec2(200, -40), false);
  EXPECT_FALSE(pad->stick.mPressed);
  EXPECT_FALSE(Held(controls::kRight));
  EXPECT_FALSE(control->rightDown);
}

TEST_F(StickControls, ThePointerOnTheStickNeverTapsAButton) {
  // The mouse grabs the stick instead of attacking, and dragged over the buttons it
  // presses none of them; another finger still can.
  Touch(Input::kMouseId, stick + Vec2(-50, 0));
  EXPECT_TRUE(pad->stick.Holds(Input::kMouseId));
  EXPECT_FALSE(Held(controls::kAttack));
  for (const char* over : {controls::kPowerUp[0], controls::kJump, controls::kAttack}) {
    Touch(Input::kMouseId, Center(over));
    EXPECT_FALSE(Held(over)) << over;
  }
  Touch(2, Center(controls::kJump));
  EXPECT_TRUE(Held(controls::kJump));
  EXPECT_TRUE(pad->stick.Holds(Input::kMouseId));
}

TEST_F(StickControls, HidingTheControlsLetsGoOfTheStick) {
  Touch(1, stick + Vec2(70, 0));
  ASSERT_TRUE(Held(controls::kRight));
  control->HideController(false);
  Frame();
  Frame();
  EXPECT_FALSE(Held(controls::kRight));
  EXPECT_FALSE(pad->stick.mPressed);
  EXPECT_EQ(pad->stick.RawValue(), Vec2());
}

}  // namespace
