// What the developer tools cost on top of a match frame: the game scene mid-fight drawn
// offscreen at 1280x720 in SDL's software renderer, with none of the tools, the frame
// figures, the on-screen log (30 lines) or the collider view shown. Times are per frame
// drawn; the difference from "none" is the tool's own cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/DevOverlay.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "match/MatchScene.h"
#include "match/QuickModeController.h"
#include "ui/MatchScreens.h"

namespace {

using namespace rb;

// Argument: 0 none, 1 the frame figures, 2 the log, 3 the colliders.
void BM_DevOverlay(benchmark::State& state) {
  log::SetConsole(false);
  PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
  Random::Global().Seed(3);
  RenderConfig cfg;
  cfg.headless = true;
  auto dev = RenderDevice::Create(cfg);
  if (!dev) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Services::Get().render = dev.get();
  log::History history(200);
  for (int i = 0; i < 60; ++i) history.Add(i % 7 == 0 ? LogLevel::Warning : LogLevel::Info, "[QX] a line of the log, about this long: " + std::to_string(i));
  auto world = std::make_unique<World>();
  matchscene::Build(*world);
  world->Step(1.0f / 60.0f);
  QuickModeController::gInstance()->Play();
  for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f);
  if (auto* pre = ChooseWeaponPregameUI::gInstance()) pre->ClickFight();
  for (int i = 0; i < 240; ++i) world->Step(1.0f / 60.0f);  // the countdown and a moment of the fight
  GameObject& go = world->CreateObject("Developer Tools");
  DevOverlay& tools = go.AddComponent<DevOverlay>();
  tools.options.history = &history;
  tools.showFps = state.range(0) == 1;
  tools.showLog = state.range(0) == 2;
  tools.showColliders = state.range(0) == 3;
  for (auto _ : state) {
    world->Step(1.0f / 60.0f);
    dev->BeginFrame(Color::Black());
    RenderSystem::Get().DrawWorld(dev->GetCanvas(), 1280, 720, nullptr);
    dev->EndFrame();
  }
  world.reset();
  Services::Get().render = nullptr;
}
BENCHMARK(BM_DevOverlay)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
