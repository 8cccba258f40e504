// A local versus step against its physics floor, as bench/match.cpp measures the quick mode.
//
// versus_step: four stickmen, each steered by an autopilot through its own player's
// controls (as four people on their own devices), fighting in an arena of the rotation
// with weapons dropping and its hazards live, every game component running, stepped at
// 1/60 s, with the physics engine's own share of the same steps beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "diagnostics/Autopilot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/MatchScene.h"
#include "match/VersusController.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/UIController.h"
#include "ui/VersusUI.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// One versus under way, ten seconds into its first round.
struct Versus {
  std::unique_ptr<Application> app;
  VersusController* match = nullptr;
  std::vector<std::unique_ptr<Autopilot>> pilots;

  Versus() {
    log::SetMinLevel(LogLevel::Warning);
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    AppConfig cfg;
    cfg.headless = true;
    cfg.silent = true;
    app = std::make_unique<Application>(cfg);
    app->Init();
    Random::Global().Seed(3);
    PersistentStore::Current().SetInt("CurrentStyle", 3);  // lasers, saws and conveyors
    controls::DefineDefaultBindings();
    app->world().scenes().Register("Game", [](World& w) { matchscene::Build(w); });
    app->world().scenes().LoadScene("Game");
    app->StepFrame(kDt, false);
    UIController::gInstance()->SwitchState(GameUIState::Versus);
    VersusUI* ui = VersusUI::gInstance();
    ui->roster = versus::Roster{};
    ui->JoinWith(versus::SeatKind::KeyboardLeft);
    ui->JoinWith(versus::SeatKind::KeyboardRight);
    ui->JoinWith(versus::SeatKind::Gamepad, 9002);
    ui->JoinWith(versus::SeatKind::Gamepad, 9003);
    ui->ClickFight();
    match = VersusController::gInstance();
    for (int i = 0; i < 4; ++i) pilots.push_back(std::make_unique<Autopilot>(app->input(), 3 + i, i + 1, false));
    for (int i = 0; i < 10 * 60; ++i) Frame();
  }
  void Frame() {
    std::vector<CharacterInformation*> all;
    for (int i = 0; i < 4; ++i) all.push_back(match->FighterOf(i));
    for (int i = 0; i < 4; ++i) {
      std::vector<CharacterInformation*> foes;
      for (CharacterInformation* c : all) {
        if (c && c != all[static_cast<size_t>(i)]) foes.push_back(c);
      }
      // Nobody falls, so the round goes on as long as the benchmark runs.
      if (CharacterInformation* me = all[static_cast<size_t>(i)]; me && me->characterHealth) me->characterHealth->CanTakeDamage = false;
      pilots[static_cast<size_t>(i)]->Think(all[static_cast<size_t>(i)], foes, match->Fighting(), kDt);
    }
    app->StepFrame(kDt, false);
  }
};

// The whole step and the physics engine's share of it, timed in one loop (as the match's).
void BM_VersusStep(benchmark::State& state) {
  auto v = std::make_unique<Versus>();
  PhysicsWorld& p = v->app->world().physics();
  double engine = 0;
  for (auto _ : state) {
    const double e0 = p.EngineSeconds(), t0 = Now();
    v->Frame();
    const double t1 = Now();
    engine += p.EngineSeconds() - e0;
    state.SetIterationTime(t1 - t0);
  }
  state.counters["physics_us"] = engine / static_cast<double>(state.iterations()) * 1e6;
  state.counters["bodies"] = p.bodyCount();
  state.counters["contacts"] = p.contactPairCount();
}
BENCHMARK(BM_VersusStep)->Unit(benchmark::kMicrosecond)->Iterations(3000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
