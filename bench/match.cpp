// The whole game against its physics floor, and a full frame drawn.
//
// match_step: four stickmen fighting with weapons in a busy arena (laser turrets, saws,
// conveyors, crates), every game component running, stepped at 1/60 s.
// physics_floor: the physics engine's own share of those same steps (the time inside its
// step, measured around it): the same bodies, joints and contacts, with no game logic.
// frame_render: one frame of that match drawn offscreen at 1280 x 720.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "progression/UserData.h"
#include "stickman/CharacterHealth.h"
#include "stickman/CharacterInformation.h"
#include "stickman/InputController.h"
#include "ui/MatchScreens.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One match under way, shared by the benchmarks (built once: building takes longer than
// what is measured). Each benchmark runs a fixed number of steps, so every run measures the
// same stretch of the same fight.
struct Fight {
  std::unique_ptr<Application> app;
  QuickModeController* match = nullptr;

  Fight() {
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    AppConfig cfg;
    cfg.headless = true;
    cfg.silent = true;
    app = std::make_unique<Application>(cfg);
    app->Init();
    Random::Global().Seed(3);
    UserData::SetCurrentPlayingLevel(60);  // enemies start with weapons
    PersistentStore::Current().SetInt("CurrentStyle", 3);
    PersistentStore::Current().SetString("MapLeft3", "2,");  // lasers, saws, a conveyor, spikes
    controls::DefineDefaultBindings();
    app->world().scenes().Register("QuickMode", [](World& w) { matchscene::Build(w); });
    app->world().scenes().LoadScene("QuickMode");
    app->StepFrame(kDt, false);
    match = QuickModeController::gInstance();
    match->Play();
    for (int i = 0; i < 10 * 60; ++i) Frame(false);
  }
  void Frame(bool draw) {
    if (auto* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
    if (auto* rev = RevivalUI_Rewarded::gInstance(); rev && rev->IsShow) rev->ClickWatchVideo();
    if (auto* end = EndGameUI::gInstance(); end && end->IsShow) end->ClickContinue();
    // The player takes no harm, so the fight goes on as long as the benchmark runs.
    if (CharacterInformation* me = match->mainPlayer(); me && me->characterHealth) me->characterHealth->CanTakeDamage = false;
    app->StepFrame(kDt, draw);
  }
};

// Each benchmark starts from the same moment of the same fight (ten seconds in).
std::unique_ptr<Fight> Fresh() {
  static std::unique_ptr<Fight> current;
  current.reset();
  current = std::make_unique<Fight>();
  return std::move(current);
}

void BM_MatchStep(benchmark::State& state) {
  auto fight = Fresh();
  Fight& f = *fight;
  for (auto _ : state) f.Frame(false);
  PhysicsWorld& p = f.app->world().physics();
  state.counters["bodies"] = p.bodyCount();
  state.counters["awake"] = p.ActiveBodyCount();
  state.counters["contacts"] = p.contactPairCount();
}
BENCHMARK(BM_MatchStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_PhysicsFloor(benchmark::State& state) {
  auto fight = Fresh();
  Fight& f = *fight;
  PhysicsWorld& p = f.app->world().physics();
  for (auto _ : state) {
    const double before = p.EngineSeconds();
    f.Frame(false);
    state.SetIterationTime(p.EngineSeconds() - before);
  }
  state.counters["bodies"] = p.bodyCount();
  state.counters["awake"] = p.ActiveBodyCount();
}
BENCHMARK(BM_PhysicsFloor)->Unit(benchmark::kMicrosecond)->Iterations(3000)->UseManualTime();

void BM_FrameRender(benchmark::State& state) {
  auto fight = Fresh();
  Fight& f = *fight;
  for (auto _ : state) {
    state.PauseTiming();
    f.Frame(false);  // the fight goes on between the frames drawn
    state.ResumeTiming();
    f.app->Draw();
  }
}
BENCHMARK(BM_FrameRender)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
