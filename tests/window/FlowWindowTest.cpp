// The whole way a new player goes, in a real window, by keyboard alone: the loading splash,
// the tutorial (skipped), the consent question, the daily reward, the menu, Play, the weapon choice, the match,
// the pause (resume, then quit to the menu), the settings (the sound turned down); then
// the game started again on the same profile goes straight to the menu, with the sound
// where the player left it, and the settings opened with the mouse show it. Every screen
// switch is followed in the log, every screen is kept as a screenshot in the test's
// output folder (build/release/tests/output/<Suite>.<Test>).
#include <gtest/gtest.h>

#include <string>

#include "window/PictureChecks.h"
#include "window/WindowHarness.h"

namespace rb::windowtest {
namespace {

using namespace std::chrono_literals;

// The middle of the white slider knob in a settings row (1280 x 720 layout: the sliders
// run from x 396 to 590, the music row at y 200, the sound row at 276); -1 when none.
float KnobX(const Image& shot, float rowY) {
  const RectF box = BoundingBox(ColourMask(shot, Color::White(), 10), RectF{390, rowY - 20, 210, 40});
  return box.w > 0 ? box.x + box.w / 2 : -1;
}

// A key pressed n times as a player does, a little apart: presses closer than the screens'
// click guard (0.1 s) count once, and a busy machine can deliver quick ones together.
void Presses(Game& game, const std::string& key, int n) {
  for (int i = 0; i < n; ++i) {
    game.Key(key);
    Game::Wait(200ms);
  }
}

TEST(FlowWindow, AFirstStartThroughTheMenuAMatchThePauseAndTheSettingsAndBack) {
  Screen screen(1400, 820);
  if (!screen.Ready()) GTEST_SKIP() << "no virtual screen: " << screen.Why();
  testfiles::TempDir data;  // the profile both starts share
  {
    Game game(screen, {"--size", "1280x720"}, data.Path());
    ASSERT_TRUE(game.WaitForWindow()) << "no window; see " << game.LogFile();

    // A fresh profile goes from the splash to the tutorial; Escape skips it.
    ASSERT_TRUE(game.WaitForLog("currentState: InGame")) << "no tutorial; see " << game.LogFile();
    Game::Wait(1500ms);
    game.Screenshot("1-tutorial");
    game.Key("Escape");
    ASSERT_TRUE(game.WaitForLog("Tutorial skipped"));

    // The first day's reward, under the first start's question about usage statistics:
    // Escape answers it No thanks, then Enter claims (Claim has the focus).
    ASSERT_TRUE(game.WaitForLog("currentState: DailyReward"));
    Game::Wait(800ms);
    game.Screenshot("2-consent");
    game.Key("Escape");
    ASSERT_TRUE(game.WaitForLog("the player refused sending usage statistics")) << "see " << game.LogFile();
    Game::Wait(500ms);
    game.Screenshot("2-daily-reward");
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("currentState: Menu")) << "see " << game.LogFile();

    // Play has the menu's focus; the weapon choice's Fight has its own.
    Game::Wait(800ms);
    game.Screenshot("3-menu");
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("currentState: PreGame"));
    Game::Wait(1000ms);  // past Fight's guard
    game.Screenshot("4-weapon-choice");
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("currentState: InGame"));

    // A moment of the fight, then the pause: Resume, and again: Quit to menu.
    Game::Wait(3000ms);
    game.HoldKey("d", 400ms);
    game.Screenshot("5-match");
    game.Key("Escape");
    ASSERT_TRUE(game.WaitForLog("Pause: the match is paused"));
    Game::Wait(500ms);
    game.Screenshot("6-pause");
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("Pause: the match goes on"));
    Game::Wait(1000ms);
    game.Key("Escape");
    ASSERT_TRUE(game.WaitForLog("Pause: the match is paused"));
    Game::Wait(600ms);  // the card's pop-in, while presses are held off
    Presses(game, "Down", 2);
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("Pause: quit to the menu"));
    ASSERT_TRUE(game.WaitForLog("currentState: Menu"));

    // The settings, from the gear at the menu's bottom left (two steps left of Play); the
    // sound slider is four rows up from Done; three steps left turn it down to 0.85.
    Game::Wait(800ms);
    Presses(game, "Left", 2);
    game.Key("Return");
    ASSERT_TRUE(game.WaitForLog("currentState: Setting"));
    Game::Wait(1200ms);  // the pop-up's entrance, while presses are held off
    Presses(game, "Up", 4);
    Presses(game, "Left", 3);
    Game::Wait(400ms);
    game.Screenshot("7-settings");
    game.Key("Escape");
    ASSERT_TRUE(game.WaitForLog("currentState: Menu"));
    Game::Wait(300ms);
    EXPECT_EQ(game.Quit(), 143) << "see " << game.LogFile();
  }

  // Started again on the same profile: no tutorial, no second reward, the sound as left.
  Game again(screen, {"--size", "1280x720"}, data.Path(), "again");
  ASSERT_TRUE(again.WaitForWindow()) << "no window; see " << again.LogFile();
  EXPECT_TRUE(again.WaitForLog("sound volume 0.85")) << "see " << again.LogFile();
  ASSERT_TRUE(again.WaitForLog("currentState: Menu")) << "see " << again.LogFile();
  EXPECT_EQ(again.Log().find("currentState: DailyReward"), std::string::npos);
  EXPECT_EQ(again.Log().find("Tutorial"), std::string::npos);
  Game::Wait(800ms);
  again.Click(88, 650);  // the gear, by mouse this time
  ASSERT_TRUE(again.WaitForLog("currentState: Setting")) << "see " << again.LogFile();
  Game::Wait(600ms);
  const Image shot = again.Screenshot("8-settings-after-restart");
  ASSERT_FALSE(shot.Empty());
  const float music = KnobX(shot, 200), sound = KnobX(shot, 276);
  ASSERT_GT(music, 0);
  ASSERT_GT(sound, 0);
  EXPECT_LT(sound, music - 10) << "the sound slider should stand below the music's, as left";
}

}  // namespace
}  // namespace rb::windowtest
