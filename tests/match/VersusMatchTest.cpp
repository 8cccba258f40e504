// A versus on the real game scene: its fighters come from one template on their seats'
// layers, colours and strengths; rounds go to the last standing (a fighter leaving the
// arena is out, two falling together draw), show the scoreboard, move to the next arena
// and end at the results with Rematch and Menu; a missing pad holds the round, Escape
// pauses it (Quit to menu ends the versus); and the single player's profile is left as it
// was.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "fight/GameLayers.h"
#include "match/QuickModeController.h"
#include "match/VersusFixture.h"
#include "progression/PlayerParameterManager.h"
#include "stickman/AIController.h"
#include "stickman/CharacterParameter.h"
#include "stickman/CharacterRenderer.h"
#include "stickman/PlayerInput.h"
#include "ui/PauseUI.h"
#include "support/ScratchFiles.h"

namespace rb {
namespace {

using versus::SeatKind;

// Plays whole versus matches by seating players through the join UI, starting the fight, then
// stepping frames while fighters are killed, hurt, moved or given injected input. Results are read
// back from the controller (score, rounds, kills) and from the UI's phase and roster. Order
// matters in the setup: opening the join screen assigns an empty roster, so seats and match
// settings come after it and before the start. A round's end shows up on a later frame than the
// death that caused it, which is why the tests wait on a condition with a frame limit.
struct Versus : matchtest::VersusScene {
  // Looked up afresh at each call, by seats counted from 0; a seat nobody took gives null.
  CharacterInformation* F(int seat) { return Vs().FighterOf(seat); }
  // Two people, no devices pressed: nobody moves unless the test moves them.
  void TwoStill(int roundsToWin) {
    OpenJoin();
    Ui().JoinWith(SeatKind::KeyboardLeft);
    Ui().JoinWith(SeatKind::KeyboardRight);
    Ui().roster.roundsToWin = roundsToWin;
    StartAndFight();
  }
  // One round's end: `loser` dies, and the scoreboard (or the results) follows.
  void Lose(int seat) {
    Kill(F(seat), nullptr);
    // Returns as soon as the fight is over, which can be before the scoreboard or the results are
    // up, so callers wait for the phase themselves.
    ASSERT_TRUE(FrameUntil([&] { return !Vs().Fighting(); }, 60));
  }
};

TEST_F(Versus, FightersComeFromOneTemplateOnTheirSeatsLayersColoursAndStrengths) {
  OpenJoin();
  Ui().JoinWith(SeatKind::KeyboardLeft);
  // Steps seat 0 from colour 0 to 1 before anyone else sits down, so the later seats have to be
  // given something other than 1.
  Ui().NextColour(0, +1);
  Ui().AddComputer();
  // The id 40 is only a number in the roster here; this test plugs in no device for it.
  Ui().JoinWith(SeatKind::Gamepad, 40, "pad");
  Ui().roster.strength = versus::Strength::Hard;
  StartAndFight();
  EXPECT_EQ(MatchContext::Current(), &Vs()) << "the versus is the fight's match while it plays";
  const versus::Roster& r = Ui().roster;
  for (int seat = 0; seat < 3; ++seat) {
    SCOPED_TRACE(seat + 1);
    CharacterInformation* c = F(seat);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject().layer(), gamelayers::kPlayer1 + seat);
    EXPECT_EQ(c->characterRenderer->baseColor, Vs().playerColors[static_cast<size_t>(r.seats[seat].colour)]);
    EXPECT_FALSE(c->IsPlayer()) << "nobody earns for the single player";
    const bool computer = r.seats[seat].kind == SeatKind::Computer;
    // Computers fight at the level of the chosen strength, people at the one level shared by all
    // players, whatever the profile holds.
    const int level = computer ? versus::StrengthLevel(versus::Strength::Hard) : versus::PlayerLevel();
    EXPECT_EQ(c->characterParameter->level, level);
    // People too get their health from the enemy table at their level, not from the single
    // player's own parameters.
    EXPECT_FLOAT_EQ(c->characterHealth->maxHealth,
                    PlayerParameterManager::GetEnemyParameter(PlayerParameterManager::CharacterParameterType::maxHealth, level));
    // Every fighter carries an AIController, switched off for people, while PlayerInput is missing
    // altogether on a computer's fighter and must not be dereferenced there.
    EXPECT_EQ(c->GetComponent<AIController>()->enabled(), computer);
    EXPECT_EQ(c->GetComponent<PlayerInput>() != nullptr, !computer);
  }
  EXPECT_EQ(F(3), nullptr);
  EXPECT_EQ(r.seats[0].colour, 1);
  EXPECT_NE(r.seats[1].colour, r.seats[0].colour);
  // ClickMenu is tried from the results without playing the rounds to get there.
  Ui().phase = VersusUI::Phase::Results;  // as if the match were over
  Ui().ClickMenu();
  EXPECT_FALSE(Vs().Running());
  EXPECT_EQ(MatchContext::Current(), QuickModeController::gInstance()) << "the scene's driver is the match again";
  EXPECT_EQ(UIController::gInstance()->GetCurrentState(), GameUIState::Menu);
}

TEST_F(Versus, OnTheJoinScreenEachPlayersKeysChangeTheirOwnCardAndReadyStartsTheMatch) {
  PersistentStore::Current().SetInt("Outfit3", 1);  // owned: one to change to
  OpenJoin();
  // One frame sees the key down and the next sees it up, so tapping the same key again counts as a
  // new press.
  auto tap = [&](rb::Key k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  };
  tap(Key::Space);  // joins the left half; Space is also its jump, which must not count
  tap(Key::Enter);
  const versus::Roster& r = Ui().roster;
  ASSERT_EQ(r.Fighters(), 2);
  EXPECT_EQ(r.seats[0].outfit, 0) << "the joining press changed no outfit";
  tap(Key::W);
  EXPECT_EQ(r.seats[0].outfit, 3) << "player 1's jump: the next outfit owned";
  EXPECT_EQ(r.seats[1].outfit, 0);
  const int red = r.seats[1].colour;
  tap(Key::D);  // player 1's next colour skips player 2's
  // From 0 the next colour would be 1, which player 2 wears, so the step lands on 2.
  EXPECT_EQ(r.seats[0].colour, 2);
  EXPECT_EQ(r.seats[1].colour, red);
  tap(Key::Left);  // player 2's previous colour
  // Player 2 goes from 1 back to 0, free again since player 1 moved to 2.
  EXPECT_EQ(r.seats[1].colour, 0);
  tap(Key::Digit1);  // player 1 adds a computer
  tap(Key::Digit3);  // and makes it first to 7
  EXPECT_EQ(r.seats[2].kind, SeatKind::Computer);
  EXPECT_EQ(r.roundsToWin, 7);
  tap(Key::F);
  EXPECT_TRUE(r.seats[0].ready);
  EXPECT_FALSE(Vs().Running()) << "player 2 is not ready yet";
  tap(Key::Comma);  // player 2 leaves
  EXPECT_FALSE(r.seats[1].Taken());
  tap(Key::Enter);
  // No key readies the computer in seat 2: the two people being ready is enough to start.
  tap(Key::Period);  // back, and ready: everyone is
  EXPECT_TRUE(Vs().Running());
  EXPECT_EQ(Vs().score().roundsToWin, 7);
}

TEST_F(Versus, RoundsGoToTheLastStandingThroughTheScoreboardToTheResults) {
  TwoStill(2);
  Lose(1);
  ASSERT_EQ(Vs().rounds().size(), 1u);
  // Not a draw, and won by seat 0.
  EXPECT_EQ(Vs().rounds()[0].result, (versus::RoundResult{false, 0}));
  EXPECT_EQ(Vs().score().wins[0], 1);
  ASSERT_TRUE(FrameUntil([&] { return Ui().phase == VersusUI::Phase::Scoreboard; }, 120));
  EXPECT_EQ(Ui().roundWinner, 0);
  const int scoreboardFrames = [&] {
    int n = 0;
    while (Ui().phase == VersusUI::Phase::Scoreboard && n < 600) Frame(), ++n;
    return n;
  }();
  EXPECT_NEAR(scoreboardFrames, 3 * 60, 2) << "the scoreboard shows for 3 s";
  ASSERT_TRUE(FrameUntil([&] { return Vs().Fighting(); }, 60 * 10));
  EXPECT_TRUE(F(1)->isAlive) << "everyone is back for the next round";
  // Both fall in the same moment: a draw, nobody's round.
  Kill(F(0), nullptr);
  // No frame runs between the two kills, so the round is judged with both already dead.
  Kill(F(1), nullptr);
  ASSERT_TRUE(FrameUntil([&] { return !Vs().Fighting(); }, 60));
  EXPECT_TRUE(Vs().rounds().back().result.draw);
  EXPECT_EQ(Vs().score().wins, (std::array<int, 4>{1, 0, 0, 0}));
  EXPECT_NE(Vs().rounds()[1].arena, Vs().rounds()[0].arena) << "each round in the next arena";
  ASSERT_TRUE(FrameUntil([&] { return Vs().Fighting(); }, 60 * 10));
  // Seat 0's second win reaches the two rounds asked for, the draw having counted for nobody, so
  // the results follow.
  Lose(1);
  ASSERT_TRUE(FrameUntil([&] { return Ui().phase == VersusUI::Phase::Results; }, 120));
  EXPECT_EQ(Ui().matchWinner, 0);
  EXPECT_EQ(Vs().score().Winner(), 0);
  Frame(120);
  EXPECT_EQ(Ui().phase, VersusUI::Phase::Results) << "the results wait for Rematch or Menu";
  Ui().ClickRematch();
  // The rematch clears the score and the round list at once, before any frame has run.
  EXPECT_EQ(Vs().score().wins, (std::array<int, 4>{}));
  EXPECT_TRUE(Vs().rounds().empty());
  ASSERT_TRUE(FrameUntil([&] { return Vs().Fighting(); }, 60 * 10));
  EXPECT_TRUE(F(0) && F(1)) << "the same players again";
}

TEST_F(Versus, SuddenDeathEndsARoundNobodyWinsTheFullerOneOutlasting) {
  TwoStill(3);
  // Set with the fight already running, and still in force for the second round below.
  Vs().suddenDeathAfter = 1;
  DamageInformation d(60, false, false, DamageSource::Punch);
  Frame(40);  // past the moment just after a respawn when no hit counts
  ASSERT_TRUE(F(1)->characterHealth->TakeDamage(d, nullptr, nullptr));
  ASSERT_TRUE(FrameUntil([&] { return !Vs().Fighting(); }, 60 * 40));
  EXPECT_EQ(Vs().rounds().back().result, (versus::RoundResult{false, 0}));
  // A full fighter lasts 1 / suddenDeathDrain seconds once the drain begins, so the hurt one must
  // fall within that; the last 1 is a second of slack.
  EXPECT_LT(Vs().rounds().back().seconds, Vs().suddenDeathAfter + 1 / Vs().suddenDeathDrain + 1);
  // Only seat 1's fall is counted, as the round ended with seat 0 still standing.
  EXPECT_EQ(Vs().killsBySource().at("SuddenDeath"), 1);
  ASSERT_TRUE(FrameUntil([&] { return Vs().Fighting(); }, 60 * 10));
  // Both whole: they fall together, a draw.
  ASSERT_TRUE(FrameUntil([&] { return !Vs().Fighting(); }, 60 * 40));
  EXPECT_TRUE(Vs().rounds().back().result.draw);
  // The draw comes from both falling, not from the clock running out.
  EXPECT_FALSE(Vs().rounds().back().result.timeUp);
}

TEST_F(Versus, TheOnScreenButtonsAndTheMouseDriveTheTouchPlayerAlone) {
  OpenJoin();
  Ui().JoinWith(SeatKind::KeyboardLeft);
  Ui().JoinWith(SeatKind::Touch);
  StartAndFight();
  Frame(30);
  const Vec2 rightArrow{272, 720 - 110};  // the single player's layout at 1280x720, without power-ups
  // Pointer 1 is a finger, told apart from the mouse by its id; it stays down until it is injected
  // as released.
  input.InjectPointer(1, rightArrow, true);
  Frame(10);
  EXPECT_TRUE(F(1)->GetComponent<PlayerInput>()->rightDown());
  EXPECT_FALSE(F(0)->GetComponent<PlayerInput>()->rightDown()) << "the keyboard player's stickman";
  input.InjectPointer(1, rightArrow, false);
  Frame(2);
  EXPECT_FALSE(F(1)->GetComponent<PlayerInput>()->rightDown());
  input.InjectKey(Key::D, true);  // and the keyboard moves only its own
  Frame(5);
  EXPECT_TRUE(F(0)->GetComponent<PlayerInput>()->rightDown());
  EXPECT_FALSE(F(1)->GetComponent<PlayerInput>()->rightDown());
  input.InjectKey(Key::D, false);
  // The mouse's attack anywhere else is the touch player's.
  input.InjectMouseButton(1, true);
  input.InjectPointer(Input::kMouseId, {640, 300}, true);
  Frame(2);
  // Action names count players from 1, so P2 is seat 1, the touch player, and P1 is seat 0.
  EXPECT_TRUE(input.Held(input.Find("P2.Attack")));
  EXPECT_FALSE(input.Held(input.Find("P1.Attack")));
  input.InjectPointer(Input::kMouseId, {640, 300}, false);
  input.InjectMouseButton(1, false);
  Frame();
}

TEST_F(Versus, WithNobodyOnTouchATapMovesNobody) {
  TwoStill(3);
  // The same point as the right arrow in the touch test, but here no seat is of the Touch kind.
  input.InjectPointer(1, {272, 720 - 110}, true);
  Frame(10);
  for (int seat = 0; seat < 2; ++seat) EXPECT_FALSE(F(seat)->GetComponent<PlayerInput>()->rightDown());
  input.InjectPointer(1, {272, 720 - 110}, false);
}

TEST_F(Versus, AFighterWhoLeavesTheArenaIsOut) {
  TwoStill(3);
  CharacterInformation* c = F(0);
  // Every body of the ragdoll is moved by the same offset, so the joints keep their shape instead
  // of pulling the parts back together.
  for (Rigidbody* rb : c->rigidbodies) {
    rb->transform().SetPosition(rb->position() + Vec3(0, -60, 0));
  }
  ASSERT_TRUE(FrameUntil([&] { return !Vs().Fighting(); }, 60));
  EXPECT_FALSE(c->isAlive);
  EXPECT_TRUE(c->characterHealth->fellOffScreen);
  EXPECT_EQ(Vs().rounds().back().result, (versus::RoundResult{false, 1}));
  EXPECT_EQ(Vs().killsBySource().at("Trap"), 1);
}

TEST_F(Versus, APadThatLeavesHoldsTheRoundUntilAPadComesBack) {
  OpenJoin();
  Ui().JoinWith(SeatKind::Gamepad, 40, "pad");
  Ui().AddComputer();
  StartAndFight();
  // Raises the removal event directly for the id given to the seat.
  input.onGamepadRemoved.Invoke(40);
  Frame(2);
  EXPECT_TRUE(Vs().Paused());
  EXPECT_TRUE(Ui().paused);
  // At scale 0 the world's clock stops while frames still run, so the wait for a pad can go on
  // being checked.
  EXPECT_EQ(world->time().timeScale(), 0.0f);
  EXPECT_FALSE(F(0)->GetComponent<PlayerInput>()->CanControl());
  const double held = world->time().time();
  Frame(60);
  EXPECT_EQ(world->time().time(), held) << "nothing moves meanwhile";
  input.onGamepadAdded.Invoke(41);
  Frame(2);
  EXPECT_FALSE(Vs().Paused());
  EXPECT_EQ(Ui().roster.seats[0].pad, 41) << "the new pad is the same player's";
  EXPECT_TRUE(F(0)->GetComponent<PlayerInput>()->CanControl());
  EXPECT_GT(world->time().time(), held);
}

TEST_F(Versus, APopUpWithAStateOfItsOwnLeavesTheVersusAsItWas) {
  TwoStill(3);
  UIController& machine = *UIController::gInstance();
  machine.SwitchState(GameUIState::Setting);  // the settings over the fight
  EXPECT_FALSE(Ui().IsShow);
  Frame(5);
  machine.BackToLastState();
  // Showing the versus again must not act like opening the join screen, which would empty the
  // seats and lose the round.
  EXPECT_TRUE(Ui().IsShow);
  EXPECT_EQ(Ui().roster.Fighters(), 2) << "nobody was unseated";
  EXPECT_EQ(Ui().phase, VersusUI::Phase::Round);
  EXPECT_TRUE(Vs().Fighting());
  input.InjectKey(Key::D, true);
  Frame(10);
  EXPECT_TRUE(F(0)->GetComponent<PlayerInput>()->rightDown()) << "player 1's keys still theirs";
  input.InjectKey(Key::D, false);
}

TEST_F(Versus, EscapeInARoundPausesItAndQuitToMenuEndsTheVersus) {
  OpenJoin();
  Ui().JoinWith(SeatKind::KeyboardLeft);
  Ui().JoinWith(SeatKind::KeyboardRight);
  PauseUI& pause = *PauseUI::gInstance();
  EXPECT_FALSE(pause.Pause()) << "the join screen has nothing to pause";
  StartAndFight();
  input.InjectKey(Key::Escape, true);
  Frame();
  input.InjectKey(Key::Escape, false);
  Frame();
  ASSERT_TRUE(pause.IsShow) << "Escape pauses the round";
  const double held = world->time().time();
  Frame(60);
  EXPECT_EQ(world->time().time(), held) << "the round stands still";
  pause.ClickResume();
  Frame(5);
  EXPECT_FALSE(pause.IsShow);
  EXPECT_GT(world->time().time(), held);
  EXPECT_TRUE(Vs().Fighting());

  ASSERT_TRUE(pause.Pause());
  Frame(30);
  pause.ClickQuit();
  Frame(2);
  EXPECT_EQ(UIController::gInstance()->GetCurrentState(), GameUIState::Menu);
  EXPECT_FALSE(Vs().Running());
  EXPECT_EQ(Ui().roster.Fighters(), 0) << "the seats are emptied";
  // Quitting from a paused round has to undo the pause's time scale, or the menu's world would
  // stand still.
  EXPECT_EQ(world->time().timeScale(), 1.0f);
}

// Every row of the profile, key to kind and value.
std::map<std::string, std::string> Rows(const std::string& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  // A file that cannot be opened gives an empty map, which the caller rules out before comparing.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* st = nullptr;
  // quote() writes any value as SQL text, so a NULL still reads as a string and the text '1'
  // differs from the number 1.
  sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM prefs", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
        reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
  }
  // The statement goes first because sqlite3_close refuses a connection with statements left;
  // finalizing a null one after a failed prepare does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

TEST_F(Versus, AWholeMatchLeavesTheSinglePlayersProfileAsItWas) {
  testfiles::TempDir dir;
  const std::string file = dir.File("profile.db");
  // The store is swapped before the scene opens, so the game reads and writes this file from the
  // start.
  PersistentStore::SetCurrent(PersistentStore::Open(file));
  PersistentStore::Current().SetInt("Coin", 1234);
  OpenJoin();
  Frame(10);
  // Taken after the join screen is open, so rows written by opening the scene do not count as
  // changes made by the match.
  const auto before = Rows(file);
  ASSERT_FALSE(before.empty());
  Ui().JoinWith(SeatKind::KeyboardLeft);
  Ui().AddComputer();
  Ui().AddComputer();
  Ui().roster.roundsToWin = 1;
  StartAndFight();
  // Computers fight with weapons, hazards and crates for a while; then the round is decided.
  Frame(60 * 8);
  for (int seat = 1; seat < 4; ++seat) {
    // Seat 3 is empty and a computer may have died by now, so both are passed over.
    if (F(seat) && F(seat)->isAlive) Hit(F(seat), F(0));
  }
  ASSERT_TRUE(FrameUntil([&] { return Ui().phase == VersusUI::Phase::Results; }, 60 * 10));
  Ui().ClickMenu();
  Frame(10);
  auto after = Rows(file);
  // Erasing the one row allowed to appear lets the rest be compared whole; it also means the first
  // snapshot must not have held that row.
  EXPECT_EQ(after.erase("VersusSettings"), 1u) << "the last versus's choices are kept";
  EXPECT_EQ(after, before) << "nothing else changed: coins, levels, missions, achievements, arenas";
}

}  // namespace
}  // namespace rb
