/*
 * Runs the tutorial scene in fixed 1/60 s steps until the menu is up, the time limit passes or an
 * interrupt arrives. Each pass of the loop checks for the menu, times the panels on show, lets
 * TutorialPilot set the controls, handles the completion pop-up and then steps the application
 * once. Listeners on the controller and on the player's health collect step times and deaths while
 * the frames run. After the loop the controls are released, the listeners removed and the report
 * written, also for a run that failed or was interrupted.
 */
#include "diagnostics/TutorialSimulation.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Random.h"
#include "diagnostics/Autopilot.h"
#include "diagnostics/SimReport.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "fight/ProgressionCalls.h"
#include "match/TutorialController.h"
#include "match/TutorialScene.h"
#include "progression/UserData.h"
#include "stickman/CharacterFighting.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/TutorialCompleteUI.h"
#include "ui/TutorialPanels.h"
#include "ui/UIController.h"
#include "weapons/WeaponBase.h"

namespace rb::sim {

namespace {

using nlohmann::ordered_json;

constexpr float kDt = 1.0f / 60.0f;
// A new panel is read before the autopilot acts on it (and its picture waits for its
// entrance); the pop-up's button waits as a reader would.
constexpr double kReadPanelFor = 0.8;
// Shorter than the 0.8 s reading time, so a lone panel is photographed while the pilot still
// stands idle in front of it.
constexpr double kShotAfter = 0.7;
constexpr double kReadPopupFor = 1.5;

// The steps as a player meets them: the autopilot does what each panel asks.
class TutorialPilot {
 public:
  TutorialPilot(Input& in, uint64_t seed) : pilot_(in, seed) {}

  // `reading`: a panel has just come in, and the player reads it first.
  void Think(TutorialController& t, bool reading, float dt) {
    // Comes before every return, so a tap from the last call is ended even when the player has
    // died or lost control since.
    pilot_.EndTaps();
    CharacterInformation* me = t.Player();
    InputController* ic = InputController::gInstance();
    // While any of these holds, the controls are let go and clock_ stands still.
    if (!me || !me->isAlive || !ic || !ic->canControl || reading) {
      pilot_.Release();
      return;
    }
    clock_ -= dt;
    const Vec3 mine = me->GetPlayerPosition();
    const bool armed = me->characterFighting && me->characterFighting->hasWeapon();
    // The first step in this chain that is shown but not done wins, so when several are open the
    // fights come before throwing, and moving comes last.
    if ((t.showKill && !t.kill) || (t.showKill3Enemy && !t.kill3Enemy)) {
      pilot_.Think(t, dt);
    } else if (t.showThrowWeapon && !t.throwWeapon) {
      // Thrown at once; with nothing in hand, the nearest weapon first.
      if (armed) {
        pilot_.Tap(pilot_.throwControl());
      } else if (WeaponBase* w = Autopilot::NearestFreeWeapon(mine)) {
        pilot_.RunTowards(*me, w->transform().position() - mine, 0.1f, dt);
      }
    } else if (t.showAttack && !t.attack) {
      Stand();
      if (clock_ <= 0) {
        // Flips between pressed and released every 0.15 s, which makes one fresh press about every
        // 0.3 s instead of one long hold.
        attackDown_ = !attackDown_;
        pilot_.Hold(pilot_.attack(), attackDown_);
        clock_ = 0.15f;
      }
    } else if (t.showPickup && !t.pickup && t.weaponFirst) {
      // weaponFirst is part of the condition, so without that weapon the chain falls through to
      // the jump and move steps.
      pilot_.RunTowards(*me, t.weaponFirst->transform().position() - mine, 0.1f, dt);
    } else if (t.showJump && !t.jump) {
      Stand();
      // A tap waits until the player is on the ground, and the next one is at least 0.9 s away.
      if (clock_ <= 0 && me->isGrounded) {
        pilot_.Tap(pilot_.jump());
        clock_ = 0.9f;
      }
    } else if (t.showMove && !t.move) {
      // Across the field and back.
      if (std::fabs(mine.z - moveTo_) < 1) moveTo_ = -moveTo_;
      // The target flips sign once the player is less than 1 unit from it: at z = -5.2 with the
      // target at -6 the distance is 0.8, so the run turns towards 6.
      pilot_.RunTowards(*me, Vec3(0, 0, moveTo_) - mine, 0.5f, dt);
    } else {
      pilot_.Release();
      // Matches the released control, so an attack step that follows begins with a press.
      attackDown_ = false;
    }
  }

  void Release() { pilot_.Release(); }

 private:
  // Lets go of the two directions only. A full Release here would also drop the attack control
  // that Think holds down between its flips.
  void Stand() {
    pilot_.Hold(pilot_.left(), false);
    pilot_.Hold(pilot_.right(), false);
  }
  Autopilot pilot_;
  // Seconds until the next attack or jump press, shared by both steps. It keeps falling below zero
  // while unused, so a step reached later can press at once.
  float clock_ = 0;
  float moveTo_ = -6;  // along the floor (screen right is -z)
  bool attackDown_ = false;
};

// "shot.png" with the step: "shot-move.png".
std::string ShotName(const std::string& file, std::string_view step) {
  std::filesystem::path p(file);
  // The folder is kept: "out/shot.png" with "move" gives "out/shot-move.png".
  return (p.parent_path() / (p.stem().string() + "-" + std::string(step) + p.extension().string())).string();
}

double Round3(double v) { return std::round(v * 1000.0) / 1000.0; }

}  // namespace

int RunTutorial(Application& app, const TutorialOptions& opt) {
  World& w = app.world();
  const auto started = std::chrono::steady_clock::now();
  // Both generators are seeded before the scene is loaded, so random draws made while building it
  // repeat with the seed too. Seed 1 gives the cosmetic one 7920, a sequence apart from the global
  // one.
  Random::Global().Seed(opt.seed);
  Random::Cosmetic().Seed(opt.seed * 7919 + 1);
  controls::DefineDefaultBindings();
  tutorialscene::RegisterScenes(w.scenes());
  // Read before the tutorial runs, as the baseline for coins_paid and played_before in the report.
  const int64_t coinsBefore = UserData::Coin();
  const bool playedBefore = tutorial::IsPlayTutorial();
  w.scenes().LoadScene(tutorialscene::kSceneName);
  app.StepFrame(kDt, false);
  TutorialController* t = TutorialController::gInstance();
  if (!t) {
    log::Error("The tutorial scene has no tutorial controller");
    return 1;
  }

  // The listeners go with the tutorial's objects when the menu replaces them; any still
  // there at the end are taken off by hand.
  ordered_json steps = ordered_json::array();
  double simTime = 0;
  // Held through a Ref because the controller can be gone by the time its listener is to be
  // removed; the same goes for the player's health below.
  Ref<TutorialController> controller(t);
  // simTime is captured by reference and grows only after StepFrame, so a step is stamped with the
  // time at which its frame began.
  const auto doneId = t->onStepDone.Add([&](std::string_view name) {
    steps.push_back({{"step", std::string(name)}, {"done_s", Round3(simTime)}});
  });
  int playerDeaths = 0;
  Ref<CharacterHealth> playerHealth(t->Player() ? t->Player()->characterHealth : nullptr);
  const auto deathId = playerHealth ? playerHealth->OnStickmanDie.Add([&](CharacterInformation*, CharacterInformation*) {
    ++playerDeaths;
  })
                                    : 0;

  TutorialPilot pilot(app.input(), opt.seed);
  std::array<double, TutorialPanels::kCount> shownSince;
  shownSince.fill(-1);
  std::array<bool, TutorialPanels::kCount> photographed{};
  double popupSince = -1, popupShownAt = -1, menuAt = -1;
  bool popupPhotographed = false;
  const double limit = opt.maxMinutes * 60.0;
  while (simTime < limit && !Application::InterruptSignal()) {
    UIController* ui = UIController::gInstance();
    if (w.scenes().activeSceneName() == tutorialscene::kMenuSceneName && ui &&
        ui->GetCurrentState() == GameUIState::Menu) {
      menuAt = simTime;
      break;
    }
    // The panels up, since when; what the frame should be photographed for: a panel that
    // has come in, the pop-up.
    std::string shot;
    bool reading = false;
    if (TutorialPanels* panels = TutorialPanels::gInstance()) {
      for (int i = 0; i < TutorialPanels::kCount; ++i) {
        const auto p = static_cast<TutorialPanel>(i);
        if (!panels->IsShow(p)) {
          shownSince[i] = -1;
          continue;
        }
        // The time is forgotten when a panel hides, so a panel that returns is read again. Its
        // photographed flag stays set, so it gets no second picture.
        if (shownSince[i] < 0) shownSince[i] = simTime;
        reading = reading || simTime - shownSince[i] < kReadPanelFor;
        // One picture per frame: a second panel that is due finds shot taken and waits for a later
        // frame.
        if (!opt.screenshot.empty() && !photographed[i] && shot.empty() && simTime - shownSince[i] >= kShotAfter) {
          photographed[i] = true;
          shot = ShotName(opt.screenshot, TutorialPanelKey(p));
        }
      }
    }
    t = TutorialController::gInstance();
    if (t) pilot.Think(*t, reading, kDt);
    else pilot.Release();
    TutorialCompleteUI* popup = TutorialCompleteUI::gInstance();
    if (popup && popup->IsShow) {
      // popupSince is reset when the pop-up hides but popupShownAt is not, so the report still has
      // the time after the pop-up has gone.
      if (popupSince < 0) popupSince = popupShownAt = simTime;
      if (!popupPhotographed && !opt.screenshot.empty() && simTime - popupSince >= kShotAfter && shot.empty()) {
        popupPhotographed = true;
        shot = ShotName(opt.screenshot, "complete");
      }
      // Read, then pressed, as a player would.
      if (simTime - popupSince >= kReadPopupFor && (popupPhotographed || opt.screenshot.empty())) popup->ClickMenu();
    } else {
      popupSince = -1;
    }
    app.StepFrame(kDt, !shot.empty());
    if (!shot.empty() && !app.SaveScreenshot(shot)) log::Error("Cannot save the picture {}", shot);
    simTime += kDt;
  }
  pilot.Release();
  if (TutorialController* c = controller.Get()) c->onStepDone.Remove(doneId);
  if (CharacterHealth* h = playerHealth.Get()) h->OnStickmanDie.Remove(deathId);

  const bool reached = menuAt >= 0;
  if (!reached && !Application::InterruptSignal()) {
    log::Error("The tutorial was not done within {} simulated minutes", opt.maxMinutes);
  }
  if (reached && !opt.screenshot.empty()) {
    app.StepFrame(kDt, true);
    if (!app.SaveScreenshot(opt.screenshot)) log::Error("Cannot save the picture {}", opt.screenshot);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ordered_json report;
  report["reached_menu"] = reached;
  report["sim_seconds"] = Round3(simTime);
  report["wall_seconds"] = Round3(wall);
  report["steps"] = steps;
  report["popup_shown_s"] = popupShownAt >= 0 ? ordered_json(Round3(popupShownAt)) : ordered_json(nullptr);
  report["menu_shown_s"] = reached ? ordered_json(Round3(menuAt)) : ordered_json(nullptr);
  report["played_before"] = playedBefore;
  report["coins_before"] = coinsBefore;
  report["coin"] = UserData::Coin();
  report["coins_paid"] = UserData::Coin() - coinsBefore;
  report["weapon_0_owned"] = progress::HasWeapon(TutorialCompleteUI::kRewardWeaponId);
  report["IsPlayTutorial"] = PersistentStore::Current().GetInt(tutorial::kPlayedKey, 0);
  report["player_deaths"] = playerDeaths;
  if (!WriteReport(report, opt.report)) return 1;
  // Checked after the report is written, so an interrupted run leaves its partial results behind.
  if (Application::InterruptSignal()) return Application::ExitCode();
  return reached ? 0 : 3;
}

}  // namespace rb::sim
