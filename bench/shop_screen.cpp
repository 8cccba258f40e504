// The shop as a player leaves it open: the game scene in its shop state, the preview
// stickman holding a rifle and firing it, drawn offscreen at 1280 x 720 in SDL's software
// renderer. shop_step is one frame of logic (the preview's ragdoll, its weapon and shots,
// the screens' refresh), shop_frame that frame drawn (the scene behind, the dimming, the
// cards and panels, the preview card).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PersistentStore.h"
#include "match/MatchScene.h"
#include "progression/UserData.h"
#include "stickman/InputController.h"
#include "ui/ScreenSets.h"
#include "ui/ShopUI.h"

using namespace rb;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct OpenShop {
  std::unique_ptr<Application> app;

  OpenShop() {
    log::SetConsole(false);
    PersistentStore::SetCurrent(PersistentStore::OpenInMemory());
    AppConfig cfg;
    cfg.headless = true;
    cfg.silent = true;
    app = std::make_unique<Application>(cfg);
    app->Init();
    Random::Global().Seed(3);
    UserData::SetCoin(50000);
    controls::DefineDefaultBindings();
    app->world().scenes().Register("QuickMode", [](World& w) { matchscene::Build(w); });
    app->world().scenes().LoadScene("QuickMode");
    app->StepFrame(kDt, false);
    screens::OpenShopScreen("shop");
    for (int i = 0; i < 30; ++i) app->StepFrame(kDt, false);
    ShopUI* shop = ShopUI::gInstance();
    shop->SelectWeapon(3);  // the assault rifle: a shot every 8 frames
    for (int i = 0; i < 30; ++i) app->StepFrame(kDt, false);
    shop->ClickFire(true);
    for (int i = 0; i < 60; ++i) app->StepFrame(kDt, false);
  }
};

OpenShop& Shop() {
  static OpenShop shop;
  return shop;
}

void BM_ShopStep(benchmark::State& state) {
  OpenShop& s = Shop();
  for (auto _ : state) s.app->StepFrame(kDt, false);
}
BENCHMARK(BM_ShopStep)->Unit(benchmark::kMicrosecond)->Iterations(1200);

void BM_ShopFrame(benchmark::State& state) {
  OpenShop& s = Shop();
  for (auto _ : state) {
    state.PauseTiming();
    s.app->StepFrame(kDt, false);
    state.ResumeTiming();
    s.app->Draw();
  }
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
