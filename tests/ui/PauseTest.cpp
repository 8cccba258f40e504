// The pause of a match: what pauses it, what it stops (the game clock, the sound, the
// controls), what brings it back (the player only), and Quit to menu, which leaves nothing of
// the match running.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "stickman/InputController.h"
#include "ui/GameControls.h"
#include "ui/InGameUI.h"
#include "ui/ShellFixture.h"
#include "ui/SoundAndMusicController.h"

namespace rb::shelltest {
namespace {

struct Pausing : Shell {
  uint64_t Steps() const { return world->time().physicsStepCount(); }
  void ExpectPaused(const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Pause().IsShow);
    EXPECT_EQ(world->time().timeScale(), 0);
    EXPECT_TRUE(SoundAndMusicController::gInstance()->IsPaused()) << "effects and music hold";
    const uint64_t steps = Steps();
    Frame(30);
    EXPECT_EQ(Steps(), steps) << "no physics while paused";
  }
};

TEST_F(Pausing, EscapeStartAndTheSettingsButtonPauseAndResumingGivesTheTimeScaleBack) {
  Open();
  StartMatch();
  world->time().SetTimeScale(0.5f);  // as in a slow motion
  struct Way {
    const char* what;
    std::function<void()> pause, resume;
  };
  const Way ways[] = {
      {"Escape", [&] { Key(rb::Key::Escape); }, [&] { Key(rb::Key::Escape); }},
      {"the pad's Start", [&] { Pad(PadButton::Start); }, [&] { Pad(PadButton::Start); }},
      {"the settings button, then Resume", [&] { Machine().inGameUI->ClickSetting(); },
       [&] { Tap(Part(View().pause(), "resume").rect().Center()); }},
      {"the pad's Start, then B", [&] { Pad(PadButton::Start); }, [&] { Pad(PadButton::B); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Frame(10);
    w.pause();
    ExpectPaused(w.what);
    EXPECT_FALSE(world->FindObjectOfType<GameControls>()->visible()) << "the on-screen controls take nothing";
    w.resume();
    EXPECT_FALSE(Pause().IsShow);
    EXPECT_EQ(world->time().timeScale(), 0.5f);
    EXPECT_FALSE(SoundAndMusicController::gInstance()->IsPaused());
  }
}

TEST_F(Pausing, KeysHeldWhenThePauseComesLetGoAndNoneActWhilePaused) {
  Open();
  StartMatch();
  controls::DefineDefaultBindings();
  InputController* ic = InputController::gInstance();
  input.InjectKey(rb::Key::D, true);  // running right
  Frame(5);
  ASSERT_TRUE(ic->rightDown);
  Key(rb::Key::Escape);
  EXPECT_FALSE(ic->rightDown) << "the run stops with the game";
  input.InjectKey(rb::Key::J, true);  // attack, while paused
  Frame(5);
  EXPECT_FALSE(ic->holdAttack);
  input.InjectKey(rb::Key::J, false);
  input.InjectKey(rb::Key::D, false);
  Frame();
}

TEST_F(Pausing, LosingTheFocusOrMinimisingPausesAndOnlyThePlayerResumes) {
  Open();
  StartMatch();
  input.onFocusChanged.Invoke(false);
  ExpectPaused("focus lost");
  input.onFocusChanged.Invoke(true);
  Frame(30);
  EXPECT_TRUE(Pause().IsShow) << "coming back does not resume";
  Key(rb::Key::Escape);
  ASSERT_FALSE(Pause().IsShow);
  input.onMinimizedChanged.Invoke(true);
  ExpectPaused("minimised");
  input.onMinimizedChanged.Invoke(false);
  Key(rb::Key::Escape);
  ASSERT_FALSE(Pause().IsShow);

  // A wave's end slides the next arena in on real time: the pause comes with the next wave.
  for (int i = 1; i <= 3; ++i) Kill(Enemy(i), nullptr);  // below the target at level 1
  Frame(2);
  ASSERT_TRUE(Match().isEndWave);
  input.onFocusChanged.Invoke(false);
  EXPECT_FALSE(Pause().IsShow);
  Frame(200);
  EXPECT_EQ(Match().wavesStarted(), 2);
  EXPECT_TRUE(Pause().IsShow);
  Key(rb::Key::Escape);

  // Never over the menu or the end screen.
  for (GameUIState s : {GameUIState::EndGame, GameUIState::Menu}) {
    Machine().SwitchState(s);
    input.onFocusChanged.Invoke(false);
    Key(rb::Key::Escape);
    Pad(PadButton::Start);
    EXPECT_FALSE(Pause().IsShow) << GameUIStateName(s);
    EXPECT_EQ(world->time().timeScale(), 1);
  }
}

TEST_F(Pausing, QuitToMenuLeavesNothingOfTheMatchRunning) {
  Open();
  // Paused during the countdown, then quit: the countdown must not start a fight later.
  Match().Play();
  Frame(2);
  ChooseWeaponPregameUI::gInstance()->ClickFight();
  Frame(10);
  Key(rb::Key::Escape);
  ASSERT_TRUE(Pause().IsShow);
  Frame(30);
  Tap(Part(View().pause(), "quit").rect().Center());
  EXPECT_FALSE(Pause().IsShow);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Menu);
  EXPECT_EQ(Me(), nullptr);
  EXPECT_FALSE(world->time().ClockHeld());
  Frame(180);
  EXPECT_FALSE(InputController::gInstance()->IsControlShowing()) << "no fight started after the quit";
  EXPECT_EQ(world->time().timeScale(), 1);

  // At the weapon choice Escape pauses (the choice has no Back of its own); quitting there
  // closes the choice without fighting.
  Match().Play();
  Frame(30);
  ASSERT_TRUE(ChooseWeaponPregameUI::gInstance()->IsShow);
  Key(rb::Key::Escape);
  ASSERT_TRUE(Pause().IsShow);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::PreGame);
  Frame(30);
  Pause().ClickQuit();
  Frame(180);
  EXPECT_FALSE(ChooseWeaponPregameUI::gInstance()->IsShow);
  EXPECT_FALSE(InputController::gInstance()->IsControlShowing());
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Menu);
}

TEST_F(Pausing, TheSettingsOpenedFromThePauseCardGoBackToIt) {
  Open();
  StartMatch();
  Key(rb::Key::Escape);
  Frame(30);
  Tap(Part(View().pause(), "settings").rect().Center());
  ASSERT_TRUE(Settings().IsShow);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::Setting);
  Frame(30);
  EXPECT_TRUE(View().settings().AcceptsInput()) << "over the pause card";
  Pad(PadButton::Start);
  EXPECT_TRUE(Settings().IsShow) << "Start resumes from the card, not through the settings";
  Key(rb::Key::Escape);
  EXPECT_FALSE(Settings().IsShow);
  EXPECT_TRUE(Pause().IsShow);
  EXPECT_EQ(Machine().GetCurrentState(), GameUIState::InGame);
  EXPECT_EQ(world->time().timeScale(), 0);
  Key(rb::Key::Escape);
  EXPECT_FALSE(Pause().IsShow);
  EXPECT_EQ(world->time().timeScale(), 1);
}

}  // namespace
}  // namespace rb::shelltest
