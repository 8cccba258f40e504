// Anchoring and hit-testing across screen shapes: one layout, from a 4:3 tablet to a
// 21:9 phone, keeps its widgets on their edges, inside the safe area and under the finger.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

namespace rb::gui {
namespace {

// Checks widget placement first with hand-worked rectangles for Resolve and SafeArea, then with a
// small widget tree at several screen shapes. The tree tests share `kShapes` and the fixture's
// play button, level panel and card with its close button. They call Resize before reading any
// rectangle, because every expected position depends on the current shape.
struct Shape {
  const char* what;
  float w, h;
};
constexpr Shape kShapes[] = {{"4:3 tablet", 1024, 768}, {"16:9 desktop", 1280, 720}, {"16:9 at 1080p", 1920, 1080},
                             {"19.5:9 phone", 2340, 1080}, {"21:9 phone", 2520, 1080}, {"a sliver", 200, 100}};

TEST(Layout, ResolvesAnchorsPivotsAndStretches) {
  const RectF parent{100, 50, 800, 400};
  struct Case {
    const char* what;
    Layout layout;
    float scale;
    RectF want;
  };
  Layout stretched = Layout::Fill(10);
  Layout bottomBar;
  bottomBar.anchorMin = {0, 1};
  bottomBar.anchorMax = {1, 1};
  bottomBar.pivot = {0.5f, 1};
  // On a stretched axis the size is added to the span between the anchors: 800 - 40 = 760 wide,
  // with the pivot leaving 20 free on either side.
  bottomBar.size = {-40, 60};
  // The scale multiplies sizes and offsets but not the parent. For "bottom left, scaled" the
  // corner is (100, 450), the size becomes 200 by 80 and the offset (10, -10), so x = 110 and y =
  // 450 - 80 - 10 = 360.
  const Case cases[] = {
      {"centred", Layout::Centered({200, 100}), 1, {400, 200, 200, 100}},
      {"centred, scaled", Layout::Centered({200, 100}), 2, {300, 150, 400, 200}},
      {"top right with an offset", Layout::At(1, 0, {100, 40}, {-10, 20}), 1, {790, 70, 100, 40}},
      {"bottom left, scaled", Layout::At(0, 1, {100, 40}, {5, -5}), 2, {110, 360, 200, 80}},
      {"filled less a margin", stretched, 2, {120, 70, 760, 360}},
      {"a bar along the bottom", bottomBar, 1, {120, 390, 760, 60}},
  };
  for (const Case& c : cases) EXPECT_EQ(Resolve(c.layout, parent, c.scale), c.want) << c.what;
  Layout wrong = Layout::Centered({-50, -50});
  EXPECT_TRUE(Resolve(wrong, parent, 1).Empty()) << "a negative size collapses instead of turning inside out";
}

TEST(Layout, SafeAreaKeepsTheBorderAndTheNotch) {
  // Each side loses the fraction of its own dimension: 0.04 of 1000 is 40, 0.04 of 500 is 20.
  EXPECT_EQ(SafeArea(1000, 500, 0.04f, {}), RectF(40, 20, 920, 460));
  // A notch wider than the border wins on its side only.
  EXPECT_EQ(SafeArea(1000, 500, 0.04f, {.left = 90}), RectF(90, 20, 870, 460));
  // Two borders of 6 exceed a length of 10.
  EXPECT_TRUE(SafeArea(10, 10, 0.6f, {}).Empty());
}

class Anchoring : public test::UiFixture {
 protected:
  void SetUp() override {
    auto& p = root.top().Add<Button>("play", "PLAY", ButtonKind::Primary);
    p.layout = Layout::At(1, 1, {260, 100});
    p.layout.safeArea = true;
    auto& l = root.top().Add<Panel>("level");
    l.layout = Layout::At(0, 0, {220, 60});
    l.layout.safeArea = true;
    auto& c = root.top().Add<Panel>("card");
    c.layout = Layout::Centered({500, 300});
    auto& close = c.Add<Button>("close");
    close.layout = Layout::At(1, 0, {60, 60}, {-10, 10});
    play = &p;
    level = &l;
    card = &c;
    closeButton = &close;
  }
  Button* play;
  Panel* level;
  Panel* card;
  Button* closeButton;
};

TEST_F(Anchoring, EdgeWidgetsHugTheirSafeCornersAndScaleWithHeight) {
  for (const Shape& s : kShapes) {
    Resize(s.w, s.h);
    // Sizes are written for a screen 720 high, so height alone sets the scale: at 1024 by 768 the
    // 100-high button becomes about 106.7.
    const float k = s.h / 720;
    const RectF safe = root.safeRect();
    EXPECT_FLOAT_EQ(play->rect().Right(), safe.Right()) << s.what;
    EXPECT_FLOAT_EQ(play->rect().Bottom(), safe.Bottom()) << s.what;
    EXPECT_FLOAT_EQ(play->rect().h, 100 * k) << s.what;
    EXPECT_FLOAT_EQ(level->rect().x, safe.x) << s.what;
    EXPECT_FLOAT_EQ(level->rect().y, safe.y) << s.what;
    EXPECT_NEAR(card->rect().Center().x, s.w / 2, 1e-3f) << s.what;
    EXPECT_FLOAT_EQ(closeButton->rect().Right(), card->rect().Right() - 10 * k) << s.what;
    EXPECT_GE(safe.x, s.w * 0.04f - 1e-3f) << s.what;
  }
}

TEST_F(Anchoring, APressLandsOnTheWidgetUnderItAtEveryShape) {
  int clicks = 0, closes = 0;
  play->onClick = [&] { ++clicks; };
  closeButton->onClick = [&] { ++closes; };
  for (const Shape& s : kShapes) {
    if (s.w < 400) continue;  // a sliver has no room for the card and the button apart
    Resize(s.w, s.h);
    Frame();
    EXPECT_EQ(root.HitTest(play->rect().Center()), play) << s.what;
    EXPECT_EQ(root.HitTest(closeButton->rect().Center()), closeButton) << s.what;
    EXPECT_EQ(root.HitTest(card->rect().Center()), card) << s.what << ": a card swallows presses";
    // One pixel in from the left, halfway down, is clear of the corner widgets and the card.
    EXPECT_EQ(root.HitTest({1, s.h / 2}), nullptr) << s.what << ": empty screen belongs to the game";
    const int before = clicks;
    Tap(play->rect().Center(), 7);  // a finger
    EXPECT_EQ(clicks, before + 1) << s.what;
    Tap({play->rect().x - 2, play->rect().Center().y}, 7);  // just beside it
    EXPECT_EQ(clicks, before + 1) << s.what;
    Tap(closeButton->rect().Center());
  }
  // Five of the six shapes get here, with one tap each on the close button.
  EXPECT_EQ(closes, 5);
}

}  // namespace
}  // namespace rb::gui
