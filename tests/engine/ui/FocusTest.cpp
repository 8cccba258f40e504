// Keyboard and gamepad focus: arrows and the d-pad move it to the neighbour that way,
// skipping what cannot be used; Enter presses; Back goes to the screen that has the input.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Slider.h"

namespace rb::gui {
namespace {

// Checks how the focus is chosen and moved, first as plain geometry and then through a live root.
// PickSpatial gets rectangles and returns the index of the neighbour, or -1 when there is none.
// The other tests share a fixture that lays out nine buttons, injects keys and pad buttons, and
// translates the focused widget back to a button number. A first key press only shows the ring, so
// tests that begin with keys spend one press on that before counting moves.
TEST(PickSpatial, GoesToTheNearestNeighbourThatWay) {
  // A B C      (row y 0)
  // D   E      (row y 100; E a little lower)
  //     F      (row y 200, under the gap between D and E)
  const RectF r[] = {{0, 0, 80, 60},    {100, 0, 80, 60},   {200, 0, 80, 60},
                     {0, 100, 80, 60},  {200, 110, 80, 60}, {110, 200, 60, 60}};
  struct Case {
    int from;
    NavDirection d;
    int want;
  };
  // Indices 0 to 5 stand for A to F. Going down from B picks F, because F spans x 110 to 170,
  // directly under B's 100 to 180, although D and E are closer in height.
  const Case cases[] = {
      {0, NavDirection::Right, 1}, {1, NavDirection::Right, 2}, {2, NavDirection::Right, -1},
      {0, NavDirection::Down, 3},  {1, NavDirection::Down, 5},  {2, NavDirection::Down, 4},  // straight below, past a nearer diagonal
      {3, NavDirection::Right, 4}, {4, NavDirection::Up, 2},    {5, NavDirection::Up, 1},
      {3, NavDirection::Up, 0},    {0, NavDirection::Left, -1}, {5, NavDirection::Left, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickSpatial(r[c.from], c.d, r), c.want) << "from " << c.from << " going " << static_cast<int>(c.d);
  }
}

class Focus : public test::UiFixture {
 protected:
  // Three rows of three buttons, 0 1 2 / 3 4 5 / 6 7 8.
  void SetUp() override {
    for (int i = 0; i < 9; ++i) {
      auto& b = root.top().Add<Button>("b" + std::to_string(i), std::to_string(i));
      // Columns are 200 apart and rows 120, which leaves gaps of 40 both ways; button 5 is in
      // column 2, row 1, at x 500, y 220.
      b.layout = Layout::At(0, 0, {160, 80}, {100 + 200.0f * static_cast<float>(i % 3), 100 + 120.0f * static_cast<float>(i / 3)});
      // The index is captured by value, since the loop variable is gone by the time a click
      // arrives.
      b.onClick = [this, i] { pressedLast = i; };
      buttons[i] = &b;
    }
    // Lays the buttons out, so that tests can use their rectangles and find the focus on button 0.
    Frame();
  }
  // Gives -1 when something other than the nine buttons has the focus. An entry set to null would
  // match an empty focus, so the removal test asks the root directly.
  int Focused() {
    for (int i = 0; i < 9; ++i) {
      if (root.focused() == buttons[i]) return i;
    }
    return -1;
  }
  Button* buttons[9];
  int pressedLast = -1;
};

TEST_F(Focus, ArrowsMoveSpatiallyAndTheFirstOnlyShowsTheRing) {
  EXPECT_EQ(Focused(), 0);
  EXPECT_FALSE(root.focusVisible()) << "no ring until the keyboard is used";
  Key(Key::Right);
  EXPECT_EQ(Focused(), 0) << "the first key shows where the focus is";
  EXPECT_TRUE(root.focusVisible());
  Key(Key::Right);
  Key(Key::Down);
  EXPECT_EQ(Focused(), 4);
  Key(Key::Down);
  // The path so far is 0, 1, 4, 7, and this step ends on 6.
  Key(Key::Left);
  EXPECT_EQ(Focused(), 6);
  Key(Key::Left);  // nothing further that way: it stays
  EXPECT_EQ(Focused(), 6);
  // Press and release are given a frame each, so that the press is seen before it ends.
  input.InjectPadButton(PadButton::DpadUp, true);
  Frame();
  input.InjectPadButton(PadButton::DpadUp, false);
  Frame();
  EXPECT_EQ(Focused(), 3) << "the d-pad moves it too";
  input.InjectPadButton(PadButton::A, true);
  Frame();
  input.InjectPadButton(PadButton::A, false);
  Frame();
  EXPECT_EQ(pressedLast, 3);

  Tap(buttons[8]->rect().Center());
  EXPECT_FALSE(root.focusVisible()) << "pointer use hides the ring";
}

TEST_F(Focus, SkipsDisabledAndHiddenWidgetsAndLeavesOnesThatGo) {
  Key(Key::Down);  // shows the ring on 0
  buttons[3]->enabled = false;
  buttons[7]->visible = false;
  Key(Key::Down);
  EXPECT_EQ(Focused(), 6) << "over the disabled one";
  Key(Key::Right);
  EXPECT_EQ(Focused(), 8) << "over the hidden one";

  // The focused widget going away hands the focus back to the screen's default.
  buttons[8]->enabled = false;
  Frame();
  EXPECT_EQ(Focused(), 0);
  EXPECT_NE(root.focused(), nullptr);
  Button* gone = buttons[0];
  root.SetFocus(gone);
  // Detach hands over ownership and reset destroys the button at once, so the array entry has to
  // be cleared as well.
  root.top().Detach(gone).reset();
  buttons[0] = nullptr;
  EXPECT_EQ(root.focused(), nullptr) << "a removed widget is forgotten at once";
  Frame();
  EXPECT_NE(root.focused(), nullptr);
}

TEST_F(Focus, HeldArrowsRepeatAfterAPause) {
  Key(Key::Right);  // ring
  input.InjectKey(Key::Right, true);
  Frame();
  EXPECT_EQ(Focused(), 1);
  Seconds(0.3f);
  EXPECT_EQ(Focused(), 1) << "no repeat before the pause";
  // The key has now been down for about 0.6 s, past the pause, and the repeat moves the focus from
  // 1 to 2.
  Seconds(0.3f);
  EXPECT_EQ(Focused(), 2);
  input.InjectKey(Key::Right, false);
  Frame();
}

TEST_F(Focus, APopupTakesTheFocusAndBackAndGivesThemBack) {
  auto& popup = root.top().Add<Popup>("ask", Vec2{400, 260});
  popup.defaultFocus = "yes";
  auto& no = popup.card().Add<Button>("no", "NO");
  no.layout = Layout::At(0, 1, {150, 80}, {20, -20});
  auto& yes = popup.card().Add<Button>("yes", "YES");
  yes.layout = Layout::At(1, 1, {150, 80}, {-20, -20});
  int backs = 0, screenBacks = 0;
  popup.onBack = [&] { ++backs; };
  root.onBack = [&] { ++screenBacks; };
  // The first press shows the ring, the other two move from 0 to 2.
  Key(Key::Right);
  Key(Key::Right);
  Key(Key::Right);
  ASSERT_EQ(Focused(), 2);

  popup.Show();
  Seconds(0.4f);
  EXPECT_EQ(root.focused(), &yes) << "the pop-up's default";
  Key(Key::Left);
  EXPECT_EQ(root.focused(), &no);
  // The grid lies behind the pop-up, so these keys would find its buttons if the search were not
  // confined to the card.
  Key(Key::Down);
  Key(Key::Left);
  EXPECT_EQ(root.focused(), &no) << "nothing outside the pop-up is reachable";
  Key(Key::Escape);
  input.InjectPadButton(PadButton::B, true);
  Frame();
  input.InjectPadButton(PadButton::B, false);
  Frame();
  EXPECT_EQ(backs, 2);
  EXPECT_EQ(screenBacks, 0);

  popup.Hide();
  Seconds(0.3f);
  // Any of the nine buttons will do here; the test does not ask for the one that was focused
  // before.
  EXPECT_NE(Focused(), -1) << "back on the screen";
  Key(Key::Escape);
  EXPECT_EQ(screenBacks, 1);
}

TEST_F(Focus, ASliderKeepsLeftAndRightAndUpDownLeaveIt) {
  auto& s = root.top().Add<Slider>("volume", 0, 10, 5);
  s.step = 1;
  s.layout = Layout::At(0, 0, {360, 50}, {100, 500});
  Frame();
  // With true the ring shows already, so both Right presses count and 5 becomes 7.
  root.SetFocus(&s, true);
  Key(Key::Right);
  Key(Key::Right);
  EXPECT_EQ(s.value(), 7);
  // Seven presses reach 0; the other five must neither go below it nor pass the focus on.
  for (int i = 0; i < 12; ++i) Key(Key::Left);
  EXPECT_EQ(s.value(), 0) << "clamped at the end, and the focus stayed";
  EXPECT_EQ(root.focused(), &s);
  Key(Key::Up);
  EXPECT_NE(root.focused(), &s);
}

}  // namespace
}  // namespace rb::gui
