// Scroll lists: a fling coasts and comes to rest exactly on a cell, a drag past an end is
// pulled back, the wheel turns one cell a notch, a drag that starts on a button scrolls
// instead of pressing it, and the focus moving out of view brings its cell in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace rb::gui {
namespace {

class Scrolling : public test::UiFixture {
 protected:
  void SetUp() override {
    list = &root.top().Add<ScrollView>("list", ScrollView::Axis::Horizontal);
    list->layout = Layout::Centered({800, 220});
    Grid& g = list->content();
    g.cell = {180, 200};
    g.spacing = {20, 0};
    for (int i = 0; i < 20; ++i) {
      auto& b = g.Add<Button>("card" + std::to_string(i), std::to_string(i));
      b.onClick = [this, i] { clicked = i; };
    }
    Frame();
  }
  // A finger moved from `a` to `b` over `frames` frames, then lifted.
  void Drag(Vec2 a, Vec2 b, int frames) {
    Press(a);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
      Frame();
    }
    Lift(b);
    Frame();
  }
  void Settle() {
    for (int i = 0; i < 600 && !list->Settled(); ++i) Frame();
  }
  ScrollView* list;
  int clicked = -1;
};

TEST_F(Scrolling, AFlingCoastsOnAndRestsOnACell) {
  EXPECT_FLOAT_EQ(list->SnapInterval(), 200);
  EXPECT_FLOAT_EQ(list->maxOffset(), 20 * 180 + 19 * 20 - 800);
  const Vec2 c = list->rect().Center();
  Drag(c, c - Vec2{300, 0}, 6);  // quick: 300 px in a tenth of a second
  const float released = list->scrollOffset();
  EXPECT_GE(released, 300) << "where the finger left it, and a frame's coasting";
  EXPECT_LE(released, 350);
  EXPECT_GT(list->velocity(), 1000) << "it was let go moving";
  Settle();
  ASSERT_TRUE(list->Settled());
  EXPECT_GT(list->scrollOffset(), released + 200) << "it coasted on after the finger lifted";
  EXPECT_FLOAT_EQ(std::fmod(list->scrollOffset(), 200), 0) << "at rest on a cell: " << list->scrollOffset();
  EXPECT_EQ(clicked, -1) << "a drag is no press";

  // A slow drag let go between two cells rests on the nearer one.
  const float at = list->scrollOffset();
  Drag(c, c - Vec2{70, 0}, 60);
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), at);
  Drag(c, c - Vec2{130, 0}, 60);
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), at + 200);
}

TEST_F(Scrolling, ADragPastTheStartIsPulledBack) {
  const Vec2 c = list->rect().Center();
  Press(c);
  Frame();
  Move(c + Vec2{200, 0});
  Frame();
  EXPECT_LT(list->scrollOffset(), 0) << "it follows past the end...";
  EXPECT_GT(list->scrollOffset(), -200) << "...but less than the finger";
  Lift(c + Vec2{200, 0});
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(Scrolling, TheWheelTurnsOneCellANotch) {
  input.InjectPointer(Input::kMouseId, list->rect().Center(), false);  // the mouse over it
  input.InjectWheel({0, -1});  // toward the user: onward
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 200);
  input.InjectWheel({0, -2});
  Frame();
  input.InjectWheel({0, -1});  // while still moving: adds to where it is going
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 800);
  input.InjectWheel({0, 10});
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0) << "never past the start";
  input.InjectPointer(Input::kMouseId, {5, 5}, false);  // off the list
  input.InjectWheel({0, -1});
  Frame();
  Settle();
  EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(Scrolling, PressesOnCellsActUnlessTheyBecomeDrags) {
  Button* first = list->content().FindAs<Button>("card1");
  ASSERT_NE(first, nullptr);
  Tap(first->rect().Center());
  EXPECT_EQ(clicked, 1);
  clicked = -1;
  Drag(first->rect().Center(), first->rect().Center() - Vec2{150, 0}, 10);
  EXPECT_EQ(clicked, -1) << "the list took the drag over";
  EXPECT_FALSE(first->pressed());
  Settle();
  EXPECT_GT(list->scrollOffset(), 0);
}

TEST_F(Scrolling, TheFocusBringsItsCellIntoView) {
  Button* far = list->content().FindAs<Button>("card9");
  root.SetFocus(far, true);
  Settle();
  Frame();
  EXPECT_GE(far->rect().x, list->rect().x - 0.5f);
  EXPECT_LE(far->rect().Right(), list->rect().Right() + 0.5f);
  EXPECT_FLOAT_EQ(std::fmod(list->scrollOffset(), 200), 0);
  Key(Key::Right);
  Settle();
  Frame();
  Button* next = list->content().FindAs<Button>("card10");
  EXPECT_EQ(root.focused(), next);
  EXPECT_LE(next->rect().Right(), list->rect().Right() + 0.5f);
}

}  // namespace
}  // namespace rb::gui
