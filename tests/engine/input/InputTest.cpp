// Named controls, their sources and the per-frame edges; pointers.
#include <gtest/gtest.h>

#include <functional>

#include "core/Log.h"
#include "engine/input/Input.h"

namespace rb {
namespace {

// A control's three answers in one value, so a test can compare a whole frame at once.
struct State {
  bool held, pressed, released;
  bool operator==(const State&) const = default;
};
// Lets gtest print a mismatch by field name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "{held " << s.held << ", pressed " << s.pressed << ", released " << s.released << "}";
}

class InputTest : public ::testing::Test {
 protected:
  // Begins a new frame and then reads the control. Each call uses up one frame, so calling it
  // twice in a row shows how an edge disappears.
  State Frame(ControlId c) {
    in.BeginFrame();
    return {in.Held(c), in.Pressed(c), in.Released(c)};
  }
  // Must stay declared before jump, whose initializer already calls it.
  Input in;
  ControlId jump = in.DefineControl("jump");
};

// Fields are held, pressed, released. kTap is a press and release within one frame: both edges are
// set, but nothing is held when the frame begins.
constexpr State kIdle{false, false, false}, kDown{true, true, false}, kHeld{true, false, false},
    kUp{false, false, true}, kTap{false, true, true};

TEST_F(InputTest, ControlsAreNamedOnce) {
  // Defining a known name again returns the id it already has.
  EXPECT_EQ(in.DefineControl("jump"), jump);
  const ControlId attack = in.DefineControl("attack");
  EXPECT_NE(attack, jump);
  EXPECT_EQ(in.Find("attack"), attack);
  EXPECT_EQ(in.ControlName(attack), "attack");
  EXPECT_FALSE(in.Find("dance").IsValid());
  log::Capture cap;
  EXPECT_FALSE(in.DefineControl("").IsValid());
  EXPECT_TRUE(cap.Contains("needs a name"));
  // Only jump and attack count; the failed lookup, the repeated name and the empty name added
  // nothing.
  EXPECT_EQ(in.ControlCount(), 2u);
}

TEST_F(InputTest, KeyEdgesFollowTheFrames) {
  in.BindKey(jump, Key::Space);
  in.BindKey(jump, Key::W);
  EXPECT_EQ(Frame(jump), kIdle);
  in.InjectKey(Key::Space, true);
  EXPECT_FALSE(in.Held(jump)) << "nothing changes before the next frame begins";
  EXPECT_EQ(Frame(jump), kDown);
  EXPECT_EQ(Frame(jump), kHeld);
  in.InjectKey(Key::W, true);  // a second key on a held control adds no edge
  // W went down first, so at least one bound key is down throughout and the control sees neither a
  // release nor a new press.
  in.InjectKey(Key::Space, false);
  EXPECT_EQ(Frame(jump), kHeld);
  in.InjectKey(Key::W, false);
  EXPECT_EQ(Frame(jump), kUp);
  EXPECT_EQ(Frame(jump), kIdle);
  in.InjectKey(Key::A, true);  // unbound
  EXPECT_EQ(Frame(jump), kIdle);
  // Bindings are listed in the order they were made.
  EXPECT_EQ(in.KeysOf(jump), (std::vector<Key>{Key::Space, Key::W}));
}

TEST_F(InputTest, BothEdgesInsideOneFrameAreReported) {
  in.BindKey(jump, Key::Space);
  in.InjectKey(Key::Space, true);
  in.InjectKey(Key::Space, false);
  EXPECT_EQ(Frame(jump), kTap);
  EXPECT_EQ(Frame(jump), kIdle);

  // Let go and grab again within a frame: still held, both edges seen.
  in.InjectKey(Key::Space, true);
  EXPECT_EQ(Frame(jump), kDown);
  in.InjectKey(Key::Space, false);
  in.InjectKey(Key::Space, true);
  // Held at the end like kHeld, but with both edges, so game code can count the second press.
  EXPECT_EQ(Frame(jump), (State{true, true, true}));
  EXPECT_EQ(Frame(jump), kHeld);
}

TEST_F(InputTest, PadAxisHoldsPastItsThresholdInItsDirection) {
  const ControlId left = in.DefineControl("left");
  const ControlId right = in.DefineControl("right");
  in.BindGamepadAxis(left, PadAxis::LeftX, -1);
  // An own threshold of 0.8 for right; left is bound without one and the cases below show it
  // switching at 0.5.
  in.BindGamepadAxis(right, PadAxis::LeftX, +1, 0.8f);
  struct Case {
    float value;
    bool left, right;
  };
  // The threshold itself counts as held: -0.49 does nothing and -0.5 holds left, 0.79 does nothing
  // and 0.8 holds right. A value beyond the axis range, 5, acts as full travel, and a NaN holds
  // neither side.
  for (Case c : {Case{0, false, false}, Case{-0.49f, false, false}, Case{-0.5f, true, false}, Case{-1, true, false},
                 Case{0.79f, false, false}, Case{0.8f, false, true}, Case{5, false, true}, Case{std::nanf(""), false, false}}) {
    in.InjectPadAxis(PadAxis::LeftX, c.value);
    in.BeginFrame();
    EXPECT_EQ(in.Held(left), c.left) << c.value;
    EXPECT_EQ(in.Held(right), c.right) << c.value;
  }
  // A second pad at rest does not cancel the first; unplugging the first lets go.
  in.InjectPadAxis(PadAxis::LeftX, -1, 7);
  in.InjectPadAxis(PadAxis::LeftX, 0, 8);
  EXPECT_EQ(Frame(left), kDown);
  in.RemovePad(7);
  EXPECT_EQ(Frame(left), kUp);
}

TEST_F(InputTest, VirtualSourcesHoldTogether) {
  // The ids are the caller's choice and only tell one source from another. A control stays held
  // while at least one source or bound device input holds it.
  constexpr int kButton = 1, kAutopilot = 2;
  in.BindKey(jump, Key::Space);
  in.Press(jump, kButton);
  in.Press(jump, kButton);  // one source, one hold
  in.Press(jump, kAutopilot);
  EXPECT_EQ(Frame(jump), kDown);
  // Although the button pressed twice, a single Release ends its hold; the autopilot is what keeps
  // the control down now.
  in.Release(jump, kButton);
  EXPECT_EQ(Frame(jump), kHeld);
  in.InjectKey(Key::Space, true);
  in.Release(jump, kAutopilot);
  EXPECT_EQ(Frame(jump), kHeld) << "the key still holds it";
  in.InjectKey(Key::Space, false);
  EXPECT_EQ(Frame(jump), kUp);
  in.Release(jump, kButton);  // releasing a source that holds nothing does nothing
  EXPECT_EQ(Frame(jump), kIdle);
  // Virtual presses follow the same rule as keys: down and up between two frames is still seen as
  // a tap.
  in.Press(jump, kButton);
  in.Release(jump, kButton);
  EXPECT_EQ(Frame(jump), kTap);
  // Unknown ids are ignored.
  in.Press(ControlId{}, kButton);
  in.Press(ControlId{99}, kButton);
  EXPECT_FALSE(in.Held(ControlId{99}));
}

TEST_F(InputTest, MouseAndPadButtonsAndBadBindings) {
  const ControlId attack = in.DefineControl("attack");
  in.BindMouseButton(attack, 1);
  in.BindGamepadButton(attack, PadButton::X);
  in.InjectMouseButton(1, true);
  EXPECT_EQ(Frame(attack), kDown);
  // The pad button goes down before the mouse button comes up, so the hold passes between devices
  // without an edge.
  in.InjectPadButton(PadButton::X, true, 3);
  in.InjectMouseButton(1, false);
  EXPECT_EQ(Frame(attack), kHeld);
  in.InjectPadButton(PadButton::X, false, 3);
  EXPECT_EQ(Frame(attack), kUp);

  // Binding something already held holds the control from the next frame.
  in.InjectKey(Key::J, true);
  in.BindKey(jump, Key::J);
  EXPECT_EQ(Frame(jump), kDown);
  // J is still physically down. Removing its binding is enough to let go of the control, with a
  // proper release edge.
  in.ClearBindings(jump);
  EXPECT_EQ(Frame(jump), kUp);

  log::Capture cap;
  in.BindKey(ControlId{42}, Key::A);
  in.BindKey(jump, Key::None);
  in.BindMouseButton(jump, 0);
  in.BindGamepadAxis(jump, PadAxis::LeftY, 0);
  // One message for each refusal: an undefined control, no key, mouse button 0 and an axis
  // direction of 0.
  EXPECT_EQ(cap.Count("ignored"), 4) << cap.Text();
  in.BindGamepadAxis(jump, PadAxis::LeftY, 1, 0);  // threshold raised so a resting stick holds nothing
  EXPECT_EQ(Frame(jump), kIdle);
}

TEST_F(InputTest, PointersReportTheirEdgesAndLeaveAfterRelease) {
  // The arguments are the pointer's id, its position and whether it is down.
  in.InjectPointer(5, {10, 20}, true);
  in.BeginFrame();
  ASSERT_EQ(in.Pointers().size(), 1u);
  Pointer p = in.Pointers()[0];
  EXPECT_EQ(p.id, 5);
  EXPECT_EQ(p.pos, Vec2(10, 20));
  EXPECT_TRUE(p.down && p.pressed && !p.released);

  // The same id, still down at a new position, is a move: the position changes and no edge is
  // raised.
  in.InjectPointer(5, {30, 40}, true);
  in.InjectPointer(6, {1, 1}, true);
  in.BeginFrame();
  ASSERT_EQ(in.Pointers().size(), 2u);
  p = in.Pointers()[0];
  EXPECT_EQ(p.pos, Vec2(30, 40));
  EXPECT_TRUE(p.down && !p.pressed && !p.released);
  EXPECT_TRUE(in.Pointers()[1].pressed);

  in.InjectPointer(5, {31, 41}, false);
  in.BeginFrame();
  // A released pointer stays listed for one frame so its release can be seen, and it is dropped at
  // the next BeginFrame.
  ASSERT_EQ(in.Pointers().size(), 2u);
  p = in.Pointers()[0];
  EXPECT_EQ(p.pos, Vec2(31, 41));
  EXPECT_TRUE(!p.down && !p.pressed && p.released);
  in.BeginFrame();
  ASSERT_EQ(in.Pointers().size(), 1u);
  EXPECT_EQ(in.Pointers()[0].id, 6);

  // A tap inside one frame, and a mouse that only hovers.
  in.InjectPointer(Input::kMouseId, {3, 4}, false);
  in.InjectPointer(7, {5, 5}, true);
  in.InjectPointer(7, {5, 5}, false);
  in.BeginFrame();
  // These are pointer 6, still down from before, and the tap of pointer 7. The hovering mouse only
  // updates MousePosition and takes no place in the list.
  ASSERT_EQ(in.Pointers().size(), 2u);
  p = in.Pointers()[1];
  EXPECT_EQ(p.id, 7);
  EXPECT_TRUE(!p.down && p.pressed && p.released);
  EXPECT_EQ(in.MousePosition(), Vec2(3, 4));
  in.BeginFrame();
  EXPECT_EQ(in.Pointers().size(), 1u);
}

TEST_F(InputTest, LosingTheDevicesKeepsVirtualPresses) {
  const ControlId attack = in.DefineControl("attack");
  in.BindKey(jump, Key::Space);
  in.InjectKey(Key::Space, true);
  in.Press(attack, 1);
  in.InjectPointer(1, {0, 0}, true);
  in.BeginFrame();
  // Comes after BeginFrame, so the key and the pointer were seen down first and their release
  // shows up as an edge in the next frame.
  in.ReleaseDevices();
  EXPECT_EQ(Frame(jump), kUp);
  // The virtual press belongs to no device, so it stays until its source releases it.
  EXPECT_TRUE(in.Held(attack));
  ASSERT_EQ(in.Pointers().size(), 1u);
  EXPECT_TRUE(in.Pointers()[0].released);
}

// The screen's controls hide for a keyboard or a pad and show for a finger or the mouse:
// the device of the latest press, seen from the next frame on; releases, small stick
// drifts and the autopilot's virtual presses leave it alone.
TEST_F(InputTest, TheLastDeviceIsTheOneOfTheLatestPress) {
  EXPECT_EQ(in.LastDevice(), InputDevice::None);
  // The steps run in order on the same Input, so an expected value that repeats the one before
  // means that the step changed nothing. A stick at 0.2 is such a drift, while -0.8 counts as a
  // press.
  struct Step {
    std::function<void()> act;
    InputDevice expected;
  } steps[] = {
      {[&] { in.InjectKey(Key::D, true); }, InputDevice::Keyboard},
      {[&] { in.InjectMouseButton(1, true); }, InputDevice::Mouse},
      {[&] { in.InjectKey(Key::D, false); }, InputDevice::Mouse},
      {[&] { in.InjectPadAxis(PadAxis::LeftX, 0.2f); }, InputDevice::Mouse},
      {[&] { in.InjectPadAxis(PadAxis::LeftX, -0.8f); }, InputDevice::Gamepad},
      {[&] { in.InjectPointer(5, {10, 10}, true); }, InputDevice::Touch},
      {[&] { in.Press(jump, 3); }, InputDevice::Touch},
      {[&] { in.InjectPadButton(PadButton::A, true); }, InputDevice::Gamepad},
      {[&] { in.InjectPointer(Input::kMouseId, {10, 10}, true); }, InputDevice::Gamepad},  // the button says Mouse
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Act first, then begin the frame, because the latest device becomes visible only there.
    steps[i].act();
    in.BeginFrame();
    EXPECT_EQ(in.LastDevice(), steps[i].expected) << "step " << i;
  }
  in.BindGamepadButton(jump, PadButton::Y);
  in.BindGamepadAxis(jump, PadAxis::LeftY, -1);
  in.BindGamepadButton(jump, PadButton::A);
  // The stick binding made between the two buttons is not listed, and the buttons keep their
  // binding order.
  EXPECT_EQ(in.PadButtonsOf(jump), (std::vector<PadButton>{PadButton::Y, PadButton::A}));
}

TEST(KeyName, NamesForTheControlsScreen) {
  struct Case {
    Key key;
    std::string_view name;
  };
  // Both ends of the letter, digit and function key ranges are checked, which catches a name table
  // shifted by one. None and Count are not real keys and give an empty name.
  for (Case c : {Case{Key::A, "A"}, Case{Key::Z, "Z"}, Case{Key::Digit0, "0"}, Case{Key::Digit9, "9"},
                 Case{Key::Left, "Left"}, Case{Key::Space, "Space"}, Case{Key::Backspace, "Backspace"},
                 Case{Key::F1, "F1"}, Case{Key::F12, "F12"}, Case{Key::Shift, "Shift"}, Case{Key::Ctrl, "Ctrl"},
                 Case{Key::None, ""}, Case{Key::Count, ""}}) {
    EXPECT_EQ(KeyName(c.key), c.name);
  }
  // Pad names are the short labels, not the enumerator names.
  EXPECT_EQ(PadButtonName(PadButton::LeftShoulder), "LB");
  EXPECT_EQ(PadAxisName(PadAxis::RightTrigger), "RT");
}

}  // namespace
}  // namespace rb
