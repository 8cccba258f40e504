// Presses: one press is one action however it arrives, a pop-up's mask takes the presses
// outside its card, and what cannot act (disabled, or a screen still coming in) swallows
// the press rather than letting it through.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Toggle.h"

namespace rb::gui {
namespace {

class Presses : public test::UiFixture {
 protected:
  void SetUp() override {
    button = &root.top().Add<Button>("ok", "OK", ButtonKind::Primary);
    button->layout = Layout::Centered({300, 100});
    button->onClick = [this] { ++clicks; };
    Frame();
  }
  Vec2 Centre() const { return button->rect().Center(); }
  Button* button;
  int clicks = 0;
};

TEST_F(Presses, ATapActsOnceOnRelease) {
  Press(Centre());
  Frame();
  EXPECT_TRUE(button->pressed());
  Frames(30);  // held: nothing repeats
  EXPECT_EQ(clicks, 0) << "a press acts when it is let go";
  Lift(Centre());
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed());
  Frames(5);
  EXPECT_EQ(clicks, 1);

  // Down and up within one frame still counts, once.
  Press(Centre());
  Lift(Centre());
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Presses, ASecondFingerOnTheSameButtonAddsNothingAndDraggingOffCancels) {
  Press(Centre(), 1);
  Frame();
  Press(Centre() + Vec2{20, 0}, 2);
  Frame();
  Lift(Centre(), 1);
  Lift(Centre(), 2);
  Frame();
  EXPECT_EQ(clicks, 1) << "two fingers on one button are one press";

  // A press dragged off the button and let go there does nothing; dragged back, it acts.
  Press(Centre());
  Frame();
  Move(Centre() + Vec2{400, 0});
  Frame();
  EXPECT_FALSE(button->pressed()) << "drawn up while the finger is off it";
  Lift(Centre() + Vec2{400, 0});
  Frame();
  EXPECT_EQ(clicks, 1);
  Press(Centre());
  Frame();
  Move(Centre() + Vec2{400, 0});
  Frame();
  Move(Centre());
  Frame();
  Lift(Centre());
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(Presses, EnterActsOnceOnTheFocusedButtonAndDisabledOnesDoNothing) {
  EXPECT_EQ(root.focused(), button) << "the only control has the focus";
  input.InjectKey(Key::Enter, true);
  Frames(20);  // held
  input.InjectKey(Key::Enter, false);
  Frame();
  EXPECT_EQ(clicks, 1);

  button->enabled = false;
  Tap(Centre());
  Key(Key::Enter);
  button->Click();
  EXPECT_EQ(clicks, 1);
  // A disabled button still swallows its press: nothing under it is reached.
  EXPECT_EQ(root.HitTest(Centre()), button);
}

TEST_F(Presses, APopupsMaskTakesEveryPressOutsideItsCard) {
  auto& popup = root.top().Add<Popup>("ask", Vec2{400, 240});
  auto& yes = popup.card().Add<Button>("yes", "YES");
  yes.layout = Layout::At(0.5f, 1, {200, 80}, {0, -20});
  int yeses = 0, masks = 0;
  yes.onClick = [&] { ++yeses; };
  popup.onMaskClick = [&] { ++masks; };
  auto& behind = root.top().Add<Button>("behind", "BEHIND");
  behind.layout = Layout::At(0, 0, {200, 80});
  root.top().BringToFront(&popup);  // the newest pop-up draws over everything
  int behinds = 0;
  behind.onClick = [&] { ++behinds; };
  popup.Show();
  Tap(behind.rect().Center());  // while the pop-up is still coming in
  EXPECT_EQ(behinds + masks + yeses, 0) << "a screen coming in swallows presses";
  Seconds(0.4f);
  ASSERT_TRUE(popup.AcceptsInput());

  Tap(behind.rect().Center());
  Tap(button->rect().Center() + Vec2{0, 200});
  EXPECT_EQ(behinds, 0);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(masks, 2) << "presses outside the card reach the mask, not what it covers";
  Tap(popup.card().rect().Center() + Vec2{-150, -80});
  EXPECT_EQ(masks, 2) << "the card is no way through to the mask";
  Tap(yes.rect().Center());
  EXPECT_EQ(yeses, 1);
  EXPECT_TRUE(root.HitTest(behind.rect().Center()) == &popup.mask());

  popup.Hide();
  Frame();
  Tap(behind.rect().Center());
  EXPECT_EQ(behinds, 1) << "a pop-up on its way out lets presses through";
  Seconds(0.5f);
  EXPECT_FALSE(popup.visible);
}

TEST_F(Presses, ATogglesTapFlipsItOnce) {
  auto& t = root.top().Add<Toggle>("vibration");
  t.layout = Layout::At(0, 0, {90, 44}, {20, 20});
  int changes = 0;
  bool last = false;
  t.onChanged = [&](bool on) {
    ++changes;
    last = on;
  };
  Frame();
  Tap(t.rect().Center());
  EXPECT_TRUE(t.on());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(last);
  t.Set(true);
  EXPECT_EQ(changes, 1) << "setting the same state raises nothing";
}

}  // namespace
}  // namespace rb::gui
