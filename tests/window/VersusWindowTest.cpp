// Two people at one keyboard, in a real window: from a first start through the menu's
// VERSUS button to the join screen, Space and Enter seating the keyboard's two halves, each
// half's attack key making its player ready, a round fought with the keys held and tapped
// until someone falls, and the scoreboard after it. Screenshots of every step are kept in
// the test's output folder.
#include <gtest/gtest.h>

#include <string>

#include "window/PictureChecks.h"
#include "window/WindowHarness.h"

namespace rb::windowtest {
namespace {

using namespace std::chrono_literals;

constexpr Color kBlue = Color::Rgb255(40, 140, 255), kRed = Color::Rgb255(235, 64, 52);
constexpr Color kCard = Color::Rgb255(0x1E, 0x22, 0x33);  // a pop-up's card

// Waits (real time) until the game's log holds `text`; false after `most`.
bool WaitForLog(Game& game, const std::string& text, std::chrono::seconds most) {
  const auto until = std::chrono::steady_clock::now() + most;
  while (std::chrono::steady_clock::now() < until && game.Running()) {
    if (game.Log().find(text) != std::string::npos) return true;
    Game::Wait(100ms);
  }
  return game.Log().find(text) != std::string::npos;
}

TEST(VersusWindow, TwoKeyboardPlayersJoinFightARoundAndSeeTheScoreboard) {
  Screen screen(1600, 1000);
  if (!screen.Ready()) GTEST_SKIP() << "no virtual screen: " << screen.Why();
  Game game(screen, {"--size", "1280x720"});
  ASSERT_TRUE(game.WaitForWindow()) << "no window; see " << game.LogFile();
  // A fresh profile: the tutorial (Escape skips it), the question about usage statistics
  // over the day's gift (Escape: No thanks), the gift (Enter takes it), the menu.
  ASSERT_TRUE(game.WaitForLog("currentState: InGame")) << "no tutorial; see " << game.LogFile();
  Game::Wait(1000ms);
  game.Key("Escape");
  ASSERT_TRUE(game.WaitForLog("currentState: DailyReward")) << "see " << game.LogFile();
  Game::Wait(800ms);
  game.Key("Escape");
  ASSERT_TRUE(game.WaitForLog("the player refused sending usage statistics")) << "see " << game.LogFile();
  Game::Wait(500ms);
  game.Key("Return");
  ASSERT_TRUE(game.WaitForLog("currentState: Menu")) << "see " << game.LogFile();
  // Play has the focus; VERSUS sits above it.
  Game::Wait(800ms);
  game.Key("Up");
  game.Key("Return");
  ASSERT_TRUE(game.WaitForLog("Menu: Versus")) << "see " << game.LogFile();
  ASSERT_TRUE(game.WaitForLog("currentState: Versus")) << "see " << game.LogFile();
  Game::Wait(1500ms);
  EXPECT_EQ(game.Log().find(" joins ("), std::string::npos) << "the Enter that chose VERSUS seats nobody";
  const Image empty = game.Screenshot("join-empty");
  ASSERT_FALSE(empty.Empty());

  game.Key("space");
  game.Key("Return");
  ASSERT_TRUE(WaitForLog(game, "player 2 joins (Keyboard right)", 10s)) << "see " << game.LogFile();
  EXPECT_NE(game.Log().find("player 1 joins (Keyboard left)"), std::string::npos);
  Game::Wait(500ms);
  const Image joined = game.Screenshot("join-two-players");
  // Each card's name in its player's colour: seat 1 left of the middle, seat 2 just left of it.
  const float s = joined.height / 720.0f, mid = joined.width / 2.0f;
  EXPECT_GT(Coverage(ColourMask(joined, kBlue, 40), {mid - 450 * s, 150 * s, 200 * s, 60 * s}), 0.02f) << "player 1's card";
  EXPECT_GT(Coverage(ColourMask(joined, kRed, 40), {mid - 224 * s, 150 * s, 200 * s, 60 * s}), 0.02f) << "player 2's card";

  // Ready: the left half's F and the right half's "." start the match.
  game.Key("f");
  game.Key("period");
  ASSERT_TRUE(WaitForLog(game, "Versus: 2 fighters", 10s)) << "see " << game.LogFile();
  Game::Wait(2500ms);  // the round's name and the countdown
  game.Screenshot("round-start");

  // At each other: player 1 runs right, player 2 left, both hitting and now and then
  // jumping, until one of them is down (or a hazard has them).
  screen.Tool({"xdotool", "keydown", "d", "Left"});
  const auto until = std::chrono::steady_clock::now() + 90s;
  bool decided = false;
  int beat = 0;
  while (!decided && std::chrono::steady_clock::now() < until && game.Running()) {
    game.Key("f");
    game.Key("period");
    if (++beat % 6 == 0) {
      game.Key("w");
      game.Key("Up");
    }
    if (beat % 20 == 10) {  // turn round now and then, to find the other again
      screen.Tool({"xdotool", "keyup", "d", "Left"});
      screen.Tool({"xdotool", "keydown", "a", "Right"});
    } else if (beat % 20 == 0) {
      screen.Tool({"xdotool", "keyup", "a", "Right"});
      screen.Tool({"xdotool", "keydown", "d", "Left"});
    }
    decided = game.Log().find("Versus: round 1 ") != std::string::npos;
  }
  screen.Tool({"xdotool", "keyup", "d", "Left", "a", "Right"});
  ASSERT_TRUE(decided) << "the round never ended; see " << game.LogFile();
  Game::Wait(1800ms);  // the round's end in slow motion, then the scoreboard
  const Image board = game.Screenshot("scoreboard");
  const float bs = board.height / 720.0f;
  EXPECT_GT(Coverage(ColourMask(board, kCard, 8), {board.width / 2.0f - 200 * bs, 470 * bs, 400 * bs, 40 * bs}), 0.8f)
      << "the scoreboard's card in the middle";
  EXPECT_TRUE(game.Running()) << "see " << game.LogFile();
}

}  // namespace
}  // namespace rb::windowtest
