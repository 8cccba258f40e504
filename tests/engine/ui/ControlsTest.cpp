// Values that controls hold are kept in range whatever they are given; a text field being
// edited takes the keyboard from the screen around it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Counter.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"

namespace rb::gui {
namespace {

// Checks the rules by which controls hold their values, and how drags and typing reach them. The
// tests for plain values build a control on the stack and call SetValue and Update directly,
// passing the time step themselves. The drag and typing tests go through the fixture instead,
// which injects input and runs frames so that events travel through the root to the widget. Within
// a test the expectations build on the state left by the steps before them, so their order
// matters.
TEST(Slider, ValuesAreClampedSteppedAndNotANumberIsRefused) {
  Slider s("volume", 0, 1, 0.5f);
  s.step = 0.1f;
  int changes = 0;
  s.onChanged = [&](float) { ++changes; };
  struct Case {
    float in, want;
  };
  // The slider starts at 0.5. 0.33 rounds to the step 0.3, 0.96 rounds up to 1, and infinity is
  // refused, so the 0 expected for it is what -5 left behind. Reordering the cases changes that
  // result.
  const Case cases[] = {{0.33f, 0.3f}, {2, 1}, {-5, 0}, {std::numeric_limits<float>::infinity(), 0}, {0.96f, 1}};
  for (const Case& c : cases) {
    s.SetValue(c.in);
    EXPECT_NEAR(s.value(), c.want, 1e-5f) << c.in;
  }
  EXPECT_FALSE(s.SetValue(std::nanf("")));
  EXPECT_NEAR(s.value(), 1, 1e-5f);
  EXPECT_EQ(changes, 4) << "0.3, 1, 0 and 1 again; infinity is refused like not-a-number";
  Slider backwards("odd", 10, 0, 50);
  EXPECT_FLOAT_EQ(backwards.value(), 10) << "a range given upside down still clamps";
}

class SliderDrag : public test::UiFixture {};

TEST_F(SliderDrag, DraggingPastTheEndsStopsAtThem) {
  auto& s = root.top().Add<Slider>("music", 0, 100, 50);
  s.layout = Layout::Centered({400, 50});
  Frame();
  Press(s.rect().Center());
  Frame();
  EXPECT_NEAR(s.value(), 50, 0.5f);
  Move({s.rect().Right() + 300, s.rect().Center().y + 200});  // far off, even sideways
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 100);
  Move({-100, 0});
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 0);
  Lift({-100, 0});
  Frame();
  EXPECT_FLOAT_EQ(s.value(), 0);
}

TEST(ProgressBar, ClampsAndMovesTowardItsValue) {
  ProgressBar p;
  p.SetValue(3);
  EXPECT_FLOAT_EQ(p.value(), 1);
  EXPECT_FLOAT_EQ(p.shown(), 0) << "smooth bars move toward a new value";
  // The shown value covers 0.3 in 0.2 s; the 10 s step after it would overshoot by far and has to
  // stop at 1.
  p.Update(0.2f);
  EXPECT_NEAR(p.shown(), 0.3f, 1e-5f);
  p.Update(10);
  EXPECT_FLOAT_EQ(p.shown(), 1);
  // Passing true makes the shown value jump with the new one, so no Update is needed before
  // checking it.
  p.SetValue(std::nanf(""), true);
  EXPECT_FLOAT_EQ(p.value(), 0);
  EXPECT_FLOAT_EQ(p.shown(), 0);
  p.SetValue(-1, true);
  EXPECT_FLOAT_EQ(p.shown(), 0);
}

TEST(Counter, CountsUpToExactlyTheNewValue) {
  Counter c;
  c.format = [](int64_t v) { return "+" + std::to_string(v) + " coins"; };
  c.SetValue(726, false);
  EXPECT_EQ(c.text, "+726 coins");
  c.SetValue(1000);
  int64_t last = 726;
  for (int i = 0; i < 30; ++i) {
    c.Update(1.0f / 60);
    // 30 frames are half a second, with the count still on its way; 30 more must land on 1000
    // exactly.
    EXPECT_GE(c.shownValue(), last) << "never back down on the way up";
    last = c.shownValue();
  }
  EXPECT_GT(c.shownValue(), 726);
  EXPECT_LT(c.shownValue(), 1000) << "still counting half way";
  for (int i = 0; i < 30; ++i) c.Update(1.0f / 60);
  EXPECT_EQ(c.shownValue(), 1000);
  EXPECT_EQ(c.text, "+1000 coins");
}


using TextFieldEditing = test::UiFixture;

TEST_F(TextFieldEditing, TypingGoesToTheFieldNotTheScreenAndEscapePutsTheTextBack) {
  auto& field = root.top().Add<TextField>("value", "30");
  field.layout = Layout::At(0.5f, 0.5f, {300, 60});
  auto& other = root.top().Add<Button>("other", "OTHER");
  // Sits below the field so that Down has somewhere to go; otherwise the focus staying put would
  // prove nothing.
  other.layout = Layout::At(0.5f, 0.5f, {200, 60}, {0, 120});
  std::vector<std::string> kept;
  field.onCommit = [&](const std::string& t) { kept.push_back(t); };
  int backs = 0;
  root.onBack = [&] { ++backs; };
  Frame();
  Tap(field.rect().Center());
  ASSERT_TRUE(field.editing());
  input.InjectText("\u00e9");  // a two-byte character, then erased whole
  Key(Key::Backspace);
  // Erases the 0 of "30", leaving "3", so typing 5.5 gives the "35.5" that Enter commits.
  Key(Key::Backspace);
  input.InjectText("5.5");
  Key(Key::Down);  // the focus stays
  EXPECT_EQ(root.focused(), &field);
  Key(Key::Enter);
  EXPECT_EQ(kept, std::vector<std::string>{"35.5"});
  EXPECT_EQ(backs, 0) << "Backspace erased, it did not go back";

  Key(Key::Enter);  // editing again
  input.InjectText("00");
  Key(Key::Escape);
  EXPECT_FALSE(field.editing());
  EXPECT_EQ(field.text, "35.5");
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_EQ(backs, 0);
  Key(Key::Escape);  // not editing: Back is the screen's again
  EXPECT_EQ(backs, 1);

  // The limit counts bytes: "35.5" takes 4, one accented character brings it to 6, and a second
  // would need 8.
  field.maxLength = 6;
  Key(Key::Enter);
  input.InjectText("\u00e9\u00e9");  // 4 bytes, only one fits whole
  Key(Key::Enter);
  EXPECT_EQ(kept.back(), "35.5\u00e9");
}

}  // namespace
}  // namespace rb::gui
