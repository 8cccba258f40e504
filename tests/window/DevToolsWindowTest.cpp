// The first start and the developer tools in a real window: a fresh profile is asked for
// consent before anything is sent, F3 shows the frame figures, F12 saves a screenshot into
// <data-dir>/screenshots and says so, F2 and F4 draw over the fight. Screenshots of every
// step are kept in the test's output folder.
#include <gtest/gtest.h>

#include <string>

#include "window/PictureChecks.h"
#include "window/WindowHarness.h"

namespace rb::windowtest {
namespace {

using namespace std::chrono_literals;

// Pixels that differ between two pictures inside a rectangle.
int Changed(const Image& a, const Image& b, RectF r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.Right()); ++x) n += a.Argb(x, y) != b.Argb(x, y);
  }
  return n;
}

int Screenshots(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    n += it->path().extension() == ".png";
  }
  return n;
}

TEST(DevToolsWindow, AFreshProfileIsAskedFirstAndTheKeysDoWhatTheySay) {
  Screen screen(1600, 1000);
  if (!screen.Ready()) GTEST_SKIP() << "no virtual screen: " << screen.Why();
  Game game(screen, {"--quick-match", "--size", "1280x720"});
  ASSERT_TRUE(game.WaitForWindow()) << "no window; see " << game.LogFile();
  Game::Wait(2500ms);
  const Image asked = game.Screenshot("consent");
  // The question's green Allow at the card's bottom right.
  const RectF allow{640 + 340 - 36 - 260, 360 + 200 - 32 - 92, 260, 88};
  EXPECT_GT(Coverage(ColourMask(asked, Color::Rgb255(76, 200, 90), 30), allow), 0.5f) << "the question with its Allow";
  EXPECT_NE(game.Log().find("nothing is sent until the player answers"), std::string::npos);
  game.Click(static_cast<int>(allow.Center().x), static_cast<int>(allow.Center().y));
  Game::Wait(500ms);
  EXPECT_NE(game.Log().find("the player allowed sending usage statistics"), std::string::npos) << game.LogFile();
  game.Click(900, 515);  // Fight, at the weapon choice's bottom right
  Game::Wait(3000ms);

  const Image before = game.Screenshot("fight");
  game.Key("F3");
  Game::Wait(400ms);
  const Image figures = game.Screenshot("fps");
  EXPECT_GT(Changed(before, figures, {10, 10, 200, 40}), 500) << "the frame figures, top left";
  game.Key("F2");
  game.Key("F4");
  Game::Wait(400ms);
  game.Screenshot("log-and-colliders");

  const fs::path shots = game.DataDir() / "screenshots";
  game.Key("F12");
  Game::Wait(800ms);
  EXPECT_EQ(Screenshots(shots), 1) << "F12 saves into " << shots;
  EXPECT_NE(game.Log().find("devtools: screenshot saved to " + shots.string()), std::string::npos);
  const Image notice = game.Screenshot("screenshot-notice");
  EXPECT_GT(Changed(figures, notice, {340, 60, 600, 40}), 500) << "the notice saying where";
  ASSERT_TRUE(game.Running()) << "see " << game.LogFile();
}

}  // namespace
}  // namespace rb::windowtest
