// The stick widget on its own: where the knob goes for a touch, its value, the side
// highlights, and which finger owns it.
#include <gtest/gtest.h>

#include "ui/UIGamePad.h"

using namespace rb;

namespace {

bool Lit(const UISprite& s) { return s.color.a == 1 && s.scale == 0.8f; }
bool Resting(const UISprite& s) { return s.color == Color(1, 1, 1, 0.5f) && s.scale == 1; }

TEST(UIGamePad, TheKnobFollowsTheFingerWithinItsReach) {
  struct Case {
    Vec2 screen;
    Vec2 touch;  // from where the stick's middle is on that screen
    Vec2 knob;
    float reach = 80;
  };
  const Case cases[] = {
      {{1280, 720}, {30, -20}, {30, -20}},
      {{1280, 720}, {0, 0}, {0, 0}},
      {{1280, 720}, {-200, 0}, {-80, 0}},     // clamped to the reach
      {{1280, 720}, {300, 400}, {48, 64}},    // clamped along its direction
      {{1280, 720}, {-200, 0}, {-120, 0}, 120},
      {{2560, 1440}, {30, 0}, {30, 0}},       // pixels, whatever the screen
      {{2560, 1440}, {0, 120}, {0, 80}},
  };
  for (const Case& c : cases) {
    UIGamePad pad;
    pad.joystickRadius = c.reach;
    // The middle sits where the 1280x720 layout puts it, scaled to the screen.
    const Vec2 mid = pad.CenterOnScreen(c.screen);
    EXPECT_FLOAT_EQ(mid.x, c.screen.x / 2 + pad.center.localPosition.x * c.screen.x / 1280);
    EXPECT_FLOAT_EQ(mid.y, c.screen.y / 2 + pad.center.localPosition.y * c.screen.y / 720);
    pad.OnPointerDown(1, mid + c.touch, c.screen);
    EXPECT_NEAR(pad.RawValue().x, c.knob.x, 1e-3f) << c.touch.x << "," << c.touch.y;
    EXPECT_NEAR(pad.RawValue().y, c.knob.y, 1e-3f) << c.touch.x << "," << c.touch.y;
    EXPECT_NEAR(pad.Value().x, c.knob.x / c.reach, 1e-5f);
    EXPECT_NEAR(pad.Value().y, c.knob.y / c.reach, 1e-5f);
  }
}

TEST(UIGamePad, ASideLightsWhileTheKnobLeansItsWay) {
  struct Case {
    float dx, dy;
    bool left, right;
  };
  const Vec2 screen{1280, 720};
  for (Case c : {Case{-30, 10, true, false}, Case{25, -40, false, true}, Case{0, -50, false, false}}) {
    UIGamePad pad;
    pad.OnPointerDown(1, pad.CenterOnScreen(screen) + Vec2(c.dx, c.dy), screen);
    EXPECT_EQ(Lit(pad.sprLeft), c.left) << c.dx;
    EXPECT_EQ(Resting(pad.sprLeft), !c.left) << c.dx;
    EXPECT_EQ(Lit(pad.sprRight), c.right) << c.dx;
    EXPECT_EQ(Resting(pad.sprRight), !c.right) << c.dx;
    pad.OnPointerUp(1);
    EXPECT_FALSE(pad.mPressed);
    EXPECT_EQ(pad.RawValue(), Vec2());
    EXPECT_TRUE(Resting(pad.sprLeft) && Resting(pad.sprRight));
  }
}

TEST(UIGamePad, TheFingerThatPressedItOwnsItUntilItLifts) {
  const Vec2 screen{1280, 720};
  UIGamePad pad;
  const Vec2 mid = pad.CenterOnScreen(screen);
  pad.OnPointerDown(7, mid + Vec2(-40, 0), screen);
  pad.OnPointerDown(9, mid + Vec2(50, 0), screen);  // a second finger lands on it
  EXPECT_EQ(pad.mTouchID, 7);
  EXPECT_EQ(pad.RawValue(), Vec2(-40, 0));
  pad.OnDrag(9, mid + Vec2(60, 10), screen);
  EXPECT_EQ(pad.RawValue(), Vec2(-40, 0));
  pad.OnPointerUp(9);
  EXPECT_TRUE(pad.mPressed) << "another finger lifting does not let go";
  EXPECT_TRUE(Lit(pad.sprLeft));
  pad.OnDrag(7, mid + Vec2(20, 5), screen);
  EXPECT_EQ(pad.RawValue(), Vec2(20, 5));
  EXPECT_TRUE(Lit(pad.sprRight));
  EXPECT_TRUE(Resting(pad.sprLeft));
  pad.OnPointerUp(7);
  EXPECT_FALSE(pad.mPressed);
  pad.OnDrag(7, mid + Vec2(30, 0), screen);
  EXPECT_EQ(pad.RawValue(), Vec2()) << "a lifted finger no longer drags";
  pad.OnPointerDown(9, mid + Vec2(0, 30), screen);
  EXPECT_EQ(pad.mTouchID, 9) << "free again, the next finger takes it";
}

}  // namespace
