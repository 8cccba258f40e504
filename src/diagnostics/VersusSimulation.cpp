/*
 * Plays one versus match in steps of 1/60 s with an autopilot for each fighter. The scene is
 * loaded and switched to its versus screen, the seats are filled, and the fight button is pressed
 * until the match runs. Each frame then gathers the fighters by seat, lets every pilot act against
 * the others, steps the application and runs the health checks. The loop ends at the results
 * screen, at a held screen, at the time limit or on an interrupt. Unless a held screen ended it,
 * the match's round records, score and kill counts are then turned into the report.
 */
#include "diagnostics/VersusSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Random.h"
#include "diagnostics/Autopilot.h"
#include "diagnostics/SimReport.h"
#include "diagnostics/FightChecks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "match/MatchScene.h"
#include "match/VersusController.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/UIController.h"
#include "ui/VersusUI.h"

namespace rb::sim {

namespace {

using nlohmann::ordered_json;

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

// Seats for the autopilots: the keyboard's two halves, then pads of ids no real pad has
// (nothing is bound to a device they press; they press the players' controls themselves).
void Seat(VersusUI& ui, int fighters) {
  // Starts from an empty roster so that the joins below decide every seat. With four fighters the
  // pads get the ids 9002 and 9003.
  ui.roster = versus::Roster{};
  for (int i = 0; i < fighters; ++i) {
    if (i == 0) ui.JoinWith(versus::SeatKind::KeyboardLeft);
    else if (i == 1) ui.JoinWith(versus::SeatKind::KeyboardRight);
    else ui.JoinWith(versus::SeatKind::Gamepad, 9000 + i);
  }
}

ordered_json RoundJson(const VersusController::RoundRecord& r) {
  ordered_json j;
  j["number"] = r.number;
  j["arena"] = r.arena;
  // Seats count from 0 in the match and from 1 in the report. The draw is tested first, so
  // result.winner is not read for a drawn round.
  j["winner"] = r.result.draw ? ordered_json("draw") : ordered_json(r.result.winner + 1);
  j["time_up"] = r.result.timeUp;
  j["duration_s"] = Round3(r.seconds);
  j["deaths"] = r.deathsBySeat.size();
  return j;
}

}  // namespace

int RunVersus(Application& app, const VersusOptions& opt) {
  World& w = app.world();
  const auto started = std::chrono::steady_clock::now();
  Random::Global().Seed(opt.seed);
  Random::Cosmetic().Seed(opt.seed * 7919 + 1);
  controls::DefineDefaultBindings();
  w.scenes().Register("QuickMode", [](World& world) { matchscene::Build(world); });
  w.scenes().LoadScene("QuickMode");
  app.StepFrame(1.0f / 60.0f, false);
  VersusController* match = VersusController::gInstance();
  UIController* machine = UIController::gInstance();
  if (!match || !machine) {
    log::Error("The game scene has no versus");
    return 1;
  }
  // The switch comes before the versus screen is looked up, and the seats can be filled only once
  // that screen is found.
  machine->SwitchState(GameUIState::Versus);
  VersusUI* ui = VersusUI::gInstance();
  if (!ui) {
    log::Error("The game scene has no versus screen");
    return 1;
  }
  // Asking for 1 fighter gives 2, and asking for more than there are seats gives versus::kSeats.
  // The round target below is likewise raised to at least 1.
  const int fighters = std::clamp(opt.fighters, 2, versus::kSeats);
  Seat(*ui, fighters);
  ui->roster.roundsToWin = std::max(1, opt.roundsToWin);
  std::vector<std::unique_ptr<Autopilot>> pilots;
  for (int i = 0; i < fighters; ++i) {
    // Each pilot gets its own seed so that they do not all act alike: run seed 1 gives 31, 32, 33
    // and 34.
    pilots.push_back(std::make_unique<Autopilot>(app.input(), opt.seed * 31 + static_cast<uint64_t>(i), i + 1, false));
  }

  const float dt = 1.0f / 60.0f;
  FightChecks checks;
  int fallsOffScreen = 0;
  // The flag is read at the moment the death is counted, while the seat's fighter can still be
  // looked up.
  EventSubscription<int, int> deaths(match->onDeathCounted, [&](int seat, int) {
    if (CharacterInformation* c = match->FighterOf(seat); c && c->characterHealth && c->characterHealth->fellOffScreen) {
      ++fallsOffScreen;
    }
  });
  // The physics counter may already stand above zero, so only its growth from here on is reported.
  const uint64_t nanBase = w.physics().nanEvents();
  double simSeconds = 0;
  const double limit = opt.maxMinutes * 60.0;
  int heldFrames = 0;
  bool started_ = false, finished = false;
  while (simSeconds < limit && !Application::InterruptSignal()) {
    // Pressed again each frame until the match reports that it runs. With "join" held it is not
    // pressed, so the join screen stays up.
    if (!started_ && opt.holdScreen != "join") {
      ui->ClickFight();
      started_ = match->Running();
    }
    std::vector<CharacterInformation*> all;
    // Empty seats stay in the list as null so that an index is still a seat number. They are left
    // out of the foes, but a pilot whose own fighter is missing is handed null.
    for (int i = 0; i < versus::kSeats; ++i) all.push_back(match->FighterOf(i));
    for (int i = 0; i < fighters; ++i) {
      std::vector<CharacterInformation*> foes;
      for (CharacterInformation* c : all) {
        if (c && c != all[static_cast<size_t>(i)]) foes.push_back(c);
      }
      // The flag is false between rounds and during a pause, when the pilots should not be
      // fighting.
      pilots[static_cast<size_t>(i)]->Think(all[static_cast<size_t>(i)], foes, match->Fighting() && !match->Paused(), dt);
    }
    const VersusUI::Phase phase = ui->phase;
    bool holding = false;
    if (opt.holdScreen == "join") holding = true;
    else if (opt.holdScreen == "round") holding = phase == VersusUI::Phase::Round && match->Fighting() && match->rounds().empty();
    else if (opt.holdScreen == "scoreboard") holding = phase == VersusUI::Phase::Scoreboard;
    else if (opt.holdScreen == "results") holding = phase == VersusUI::Phase::Results;
    // Counts frames in a row: one frame away from the wanted screen starts the wait again.
    heldFrames = holding ? heldFrames + 1 : 0;
    // Long enough for a screen's entrance to finish; a round's picture shows the fight a while in.
    const int enough = opt.holdScreen == "round" ? 240 : 45;
    // At 60 frames a second, 240 frames are 4 s of fighting and 45 are 0.75 s. The frame about to
    // be stepped is the one saved below.
    const bool shoot = heldFrames >= enough && !opt.screenshot.empty();
    app.StepFrame(dt, shoot);
    // A held run ends here with its picture and writes no report. It returns 1 only when a
    // requested picture cannot be saved.
    if (heldFrames >= enough) {
      if (!opt.screenshot.empty() && !app.SaveScreenshot(opt.screenshot)) return 1;
      return 0;
    }
    simSeconds += dt;
    checks.Check(match->Fighters());
    // Only a run without a held screen ends here. Otherwise holding "results" would stop on the
    // first frame of that screen, before its 45 frames had passed.
    if (match->Running() && ui->phase == VersusUI::Phase::Results && opt.holdScreen.empty()) {
      finished = true;
      break;
    }
  }

  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto& rounds = match->rounds();
  ordered_json report;
  report["fighters"] = fighters;
  report["rounds_to_win"] = ui->roster.roundsToWin;
  report["seed"] = opt.seed;
  report["sim_seconds"] = Round3(simSeconds);
  report["wall_seconds"] = Round3(wall);
  report["finished"] = finished;
  const int winner = match->score().Winner();
  report["winner"] = winner >= 0 ? ordered_json(winner + 1) : ordered_json(nullptr);
  report["rounds_played"] = rounds.size();
  report["wins"] = ordered_json::array();
  report["kills"] = ordered_json::array();
  for (int i = 0; i < fighters; ++i) {
    report["wins"].push_back(match->score().wins[static_cast<size_t>(i)]);
    report["kills"].push_back(match->kills()[static_cast<size_t>(i)]);
  }
  int stalled = 0;
  // The minimum starts far above any real round so that the first one replaces it. With no rounds
  // it starts at 0, so the 1e9 never reaches the report.
  double longest = 0, shortest = rounds.empty() ? 0 : 1e9, total = 0;
  for (const auto& r : rounds) {
    stalled += r.result.timeUp ? 1 : 0;
    longest = std::max(longest, r.seconds);
    shortest = std::min(shortest, r.seconds);
    total += r.seconds;
  }
  report["draws"] = match->score().draws;
  report["stalled_rounds"] = stalled;
  report["kills_by_source"] = ordered_json::object();
  // These four are listed even at zero, so reports from different runs share the same keys. Any
  // other source that killed someone is added by the loop after this one.
  for (const char* k : {"Punch", "Bullet", "Explosion", "Trap"}) {
    auto it = match->killsBySource().find(k);
    report["kills_by_source"][k] = it == match->killsBySource().end() ? 0 : it->second;
  }
  for (const auto& [k, n] : match->killsBySource()) {
    if (!report["kills_by_source"].contains(k)) report["kills_by_source"][k] = n;
  }
  report["nan_events"] = checks.nanEvents + (w.physics().nanEvents() - nanBase);
  report["plane_violations"] = checks.planeViolations;
  report["falls_off_screen"] = fallsOffScreen;
  report["max_seconds_out_of_view"] = Round3(checks.maxSecondsOutOfView);
  // The mean is 0 when no round was recorded, which avoids dividing by zero.
  report["round_seconds"] = {{"mean", Round3(rounds.empty() ? 0 : total / static_cast<double>(rounds.size()))},
                             {"min", Round3(shortest)},
                             {"max", Round3(longest)}};
  report["rounds"] = ordered_json::array();
  for (const auto& r : rounds) report["rounds"].push_back(RoundJson(r));
  if (opt.printSummary) {
    // The text behind c_str() is a temporary that lives until the end of this statement, long
    // enough for printf to read it.
    std::printf("Versus of %d, first to %d: %s after %zu rounds (%d stalled), %.0f simulated seconds\n", fighters,
                ui->roster.roundsToWin, winner >= 0 ? ("player " + std::to_string(winner + 1) + " won").c_str() : "unfinished",
                rounds.size(), stalled, simSeconds);
  }
  if (!WriteReport(report, opt.report)) return 1;
  // A match that ran out of time returns the same code as a finished one; the report's "finished"
  // field tells them apart.
  return Application::ExitCode();
}

}  // namespace rb::sim
