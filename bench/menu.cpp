// The main menu with its fight behind it: one whole frame (the fight's steps, the screens'
// work and the drawing) offscreen at 1280 x 720, as a player idling on the menu costs it.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/MatchScene.h"
#include "match/MenuVisualEffectController.h"
#include "stickman/InputController.h"
#include "ui/UIController.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_MenuFrame(benchmark::State& state) {
  log::SetConsole(false);
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  AppConfig cfg;
  cfg.headless = true;
  cfg.silent = true;
  auto app = std::make_unique<Application>(cfg);
  app->Init();
  Random::Global().Seed(3);
  controls::DefineDefaultBindings();
  app->world().scenes().Register("Menu", [](World& w) { matchscene::Build(w); });
  app->world().scenes().LoadScene("Menu");
  app->StepFrame(kDt, false);
  UIController::gInstance()->SwitchState(GameUIState::Menu);
  // Five seconds in: the screens have come in and the fighters are at it.
  for (int i = 0; i < 5 * 60; ++i) app->StepFrame(kDt, false);
  if (!MenuVisualEffectController::gInstance() || !MenuVisualEffectController::gInstance()->IsRunning()) {
    state.SkipWithError("the fight behind the menu is not running");
    return;
  }
  for (auto _ : state) app->StepFrame(kDt, true);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
