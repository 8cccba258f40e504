// The whole game against its physics floor, and a full frame drawn.
//
// match_step: four stickmen fighting with weapons at level 60 in one arena, every game
// component running, stepped at 1/60 s. Every fighter is unhurtable, so no wave ends and
// the arena measured stays the one named (all fifteen are measured). Each step is timed
// whole, and the physics engine's own share of it (the time inside its step) is read in
// the same loop, so the ratio of the two compares the same steps.
// physics_floor: that share, with the game's physics set-up and with the one it had before
// (12 solver iterations for joints and contacts, every joint row, the tree broadphase).
// frame_render: one frame of the fight in the default arena (3:2: lasers, saws, a conveyor,
// spikes) drawn offscreen, at phone and tablet sizes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "arena/Map.h"
#include "core/Log.h"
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
constexpr int kDefaultStyle = 3, kDefaultArena = 2;

// One match under way, ten seconds into the fight. Built afresh for every benchmark run:
// the same arguments give the same fight, so every run measures the same stretch of it.
struct Fight {
  std::unique_ptr<Application> app;
  QuickModeController* match = nullptr;
  int style, arena;
  int waves = 0;  // waves started when the measuring begins

  Fight(int style_, int arena_, int width = 1280, int height = 720) : style(style_), arena(arena_) {
    log::SetConsole(false);
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    AppConfig cfg;
    cfg.headless = true;
    cfg.silent = true;
    cfg.width = width;
    cfg.height = height;
    app = std::make_unique<Application>(cfg);
    app->Init();
    Random::Global().Seed(3);
    UserData::SetCurrentPlayingLevel(60);  // enemies start with weapons
    PersistentStore::Current().SetInt("CurrentStyle", style);
    PersistentStore::Current().SetString("MapLeft" + std::to_string(style), std::to_string(arena) + ",");
    controls::DefineDefaultBindings();
    app->world().scenes().Register("QuickMode", [](World& w) { matchscene::Build(w); });
    app->world().scenes().LoadScene("QuickMode");
    app->StepFrame(kDt, false);
    match = QuickModeController::gInstance();
    match->Play();
    for (int i = 0; i < 10 * 60; ++i) Frame(false);
    waves = match->wavesStarted();
  }
  void Frame(bool draw) {
    if (auto* pre = ChooseWeaponPregameUI::gInstance(); pre && pre->IsShow) pre->ClickFight();
    if (auto* rev = RevivalUI_Rewarded::gInstance(); rev && rev->IsShow) rev->ClickWatchVideo();
    if (auto* end = EndGameUI::gInstance(); end && end->IsShow) end->ClickContinue();
    // Nobody takes harm: the wave never ends, and the arena stays the one measured.
    for (const Ref<CharacterInformation>& c : match->players) {
      if (c && c->characterHealth) c->characterHealth->CanTakeDamage = false;
    }
    app->StepFrame(kDt, draw);
  }
  PhysicsWorld& physics() { return app->world().physics(); }
  // Whether the fight is still in the arena it was built for.
  bool InItsArena() const {
    const Map* m = match->currentPlayingMap.Get();
    return m && m->styleID == style && m->id == arena && match->wavesStarted() == waves;
  }
};

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Steps the fight `state` times; the benchmark's time is the whole step, and the physics
// engine's share of those same steps is reported beside it.
void MeasureSteps(benchmark::State& state, Fight& f) {
  PhysicsWorld& p = f.physics();
  double engine = 0;
  for (auto _ : state) {
    const double e0 = p.EngineSeconds(), t0 = Now();
    f.Frame(false);
    const double t1 = Now();
    engine += p.EngineSeconds() - e0;
    state.SetIterationTime(t1 - t0);
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["physics_us"] = engine / steps * 1e6;
  state.counters["bodies"] = p.bodyCount();
  state.counters["awake"] = p.ActiveBodyCount();
  state.counters["contacts"] = p.contactPairCount();
  if (!f.InItsArena()) state.SkipWithError("the fight left the arena it was built for");
}

// The physics set-up the game had before it left out the joints' idle rows, gave the joints
// fewer iterations than the contacts and took the sweep broadphase: the yardstick for the
// physics floor.
PhysicsTuning Before() {
  PhysicsTuning t;
  t.solverIterations = 12;
  t.jointSolverIterations = 0;
  t.skipOutOfPlaneRows = false;
  t.sweepBroadphase = false;
  return t;
}

// Arguments: style, arena, set-up (0: the game's, 1: before).
void BM_MatchStep(benchmark::State& state) {
  const PhysicsTuning kept = PhysicsTuning::Defaults();
  if (state.range(2) == 1) PhysicsTuning::Defaults() = Before();
  {
    Fight f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MeasureSteps(state, f);
  }
  PhysicsTuning::Defaults() = kept;
}
BENCHMARK(BM_MatchStep)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"style", "arena", "setup"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200)
    ->UseManualTime();

// Arguments: frame width and height (px).
void BM_FrameRender(benchmark::State& state) {
  Fight f(kDefaultStyle, kDefaultArena, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    f.Frame(false);  // the fight goes on between the frames drawn
    state.ResumeTiming();
    f.app->Draw();
  }
}
BENCHMARK(BM_FrameRender)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2340, 1080})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
