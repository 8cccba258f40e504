// A match in a real window, as a player meets it: the window resized live to other
// shapes keeps heads round and texts unsquashed; the on-screen buttons give way to a
// small HUD at the keyboard and come back at a mouse press on them. Screenshots of every
// step are kept in the test's output folder (build/release/tests/output/<Suite>.<Test>).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>

#include "window/PictureChecks.h"
#include "window/WindowHarness.h"

namespace rb::windowtest {
namespace {

using namespace std::chrono_literals;

// The fighters' colours (the player's first) and how near a pixel must be to count.
constexpr Color kFighters[4] = {Color::Rgb255(40, 140, 255), Color::Rgb255(235, 64, 52), Color::Rgb255(255, 170, 20),
                                Color::Rgb255(170, 80, 230)};

struct MatchWindow : ::testing::Test {
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Game> game;

  // A quick match in a 1280x720 window on a larger screen, past the weapon choice.
  void SetUp() override {
    screen = std::make_unique<Screen>(1600, 1000);
    if (!screen->Ready()) GTEST_SKIP() << "no virtual screen: " << screen->Why();
    game = std::make_unique<Game>(*screen, std::vector<std::string>{"--quick-match", "--size", "1280x720"});
    ASSERT_TRUE(game->WaitForWindow()) << "no window; see " << game->LogFile();
    Game::Wait(2500ms);
    game->Click(640 - 340 + 36 + 120, 360 + 200 - 42 - 36);  // the first start's consent question: No thanks
    Game::Wait(500ms);
    game->Click(900, 515);  // Fight, at the weapon choice's bottom right
    Game::Wait(3500ms);          // the countdown, and a moment of the fight
    ASSERT_TRUE(game->Running()) << "see " << game->LogFile();
  }
};

// The interface's scale: 1 at 720 p.
float Scale(const Image& shot) { return shot.height / 720.0f; }

// The roundest fighter's head in the picture: how round it is, and how big. A stretched
// picture makes every head an oval; one head may be half hidden (behind a weapon, a label,
// the screen's edge), so the roundest of those big enough to measure counts.
Roundness RoundestHead(const Image& shot) {
  Roundness best;
  auto offRound = [](const Roundness& r) { return std::fabs(std::log(std::max(r.Aspect(), 1e-3f))); };
  for (Color c : kFighters) {
    const Roundness r = MeasureRoundness(ColourMask(shot, c, 30));
    if (r.radius <= 4) continue;
    if (best.radius <= 4 || offRound(r) < offRound(best)) best = r;
  }
  return best;
}

// Width over height of the level's number in its badge at the left end of the points bar,
// under the 50 px banner and the screen's 4 % safe border (the badge: 76 x 56 reference px
// at the bar's left end, the bar 560 wide in the middle).
float TitleAspect(const Image& shot) {
  const float s = Scale(shot), w = float(shot.width), top = 50 + 0.04f * shot.height;
  const RectF badge{w / 2 - 272 * s, top + 8 * s, 60 * s, 40 * s};
  const RectF box = BoundingBox(ColourMask(shot, Color::White(), 12), badge);
  return box.h > 0 ? box.w / box.h : 0;
}

TEST_F(MatchWindow, ALiveResizeToAnyShapeKeepsHeadsRoundAndTextsUnsquashed) {
  float titleAt720p = 0;
  struct Shape {
    int w, h;
  };
  for (Shape size : {Shape{1280, 720}, Shape{720, 700}, Shape{1280, 400}}) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    if (size.w != 1280 || size.h != 720) {
      game->Resize(size.w, size.h);
      Game::Wait(1500ms);
    }
    const Image shot = game->Screenshot("match-" + name);
    ASSERT_EQ(shot.width, size.w);
    ASSERT_EQ(shot.height, size.h);
    const Roundness head = RoundestHead(shot);
    EXPECT_GT(head.radius, 4) << "a fighter's head in the picture";
    EXPECT_LT(head.Aspect(), 1.6f) << "round, not an oval: core " << head.coreWidth << "x" << head.coreHeight;
    EXPECT_GT(head.Aspect(), 1 / 1.6f) << "round, not an oval: core " << head.coreWidth << "x" << head.coreHeight;
    const float title = TitleAspect(shot);
    ASSERT_GT(title, 0) << "the level's number under the banner";
    if (titleAt720p == 0) titleAt720p = title;
    EXPECT_NEAR(title / titleAt720p, 1.0f, 0.2f) << "the title keeps its shape";
  }
}

TEST_F(MatchWindow, TheButtonsGiveWayToTheHudAtTheKeyboardAndComeBackAtAMousePress) {
  const Image buttons = game->Screenshot("buttons");
  const float s = Scale(buttons), h = float(buttons.height);
  // The left arrow's white glyph (its button at 120, h - 110 at 720 p) and the HUD's first
  // key cap (bottom left): which of the two shows tells buttons from HUD.
  const RectF arrowGlyph{120 * s - 2, h - 110 * s - 6, 10, 12};
  const RectF keyCap{(28 + 10) * s, h - (48 + 18) * s + 12 * s, 26 * s, 22 * s};
  auto shows = [](const Image& shot, RectF where) { return Coverage(ColourMask(shot, Color::White(), 40), where) > 0.5f; };
  EXPECT_TRUE(shows(buttons, arrowGlyph));
  EXPECT_FALSE(shows(buttons, keyCap));

  game->HoldKey("d", 400ms);
  Game::Wait(500ms);
  const Image hud = game->Screenshot("hud-after-a-key");
  EXPECT_FALSE(shows(hud, arrowGlyph)) << "the buttons gave way";
  EXPECT_TRUE(shows(hud, keyCap)) << "to the HUD with its keys";

  game->Click(int(120 * s), int(h - 110 * s));  // where the left arrow was
  Game::Wait(800ms);
  const Image back = game->Screenshot("buttons-after-a-click");
  EXPECT_TRUE(shows(back, arrowGlyph)) << "a mouse press on a button brings them back";
  EXPECT_FALSE(shows(back, keyCap));
}

}  // namespace
}  // namespace rb::windowtest
