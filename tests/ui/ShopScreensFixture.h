// The game scene with the spending screens, on an in-memory profile, stepped frame by frame
// with injected input and the game's sprites, optionally with the advertising gateway on a
// scripted adapter; and the moves a test makes on them: open a screen, tap or key a widget,
// photograph the scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Root.h"
#include "match/MatchSceneFixture.h"
#include "progression/GameManager.h"
#include "progression/UserData.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"
#include "services/ScriptedAdsAdapter.h"
#include "stickman/InputController.h"
#include "ui/App.h"
#include "ui/ScreenSets.h"
#include "ui/ShopScreensView.h"
#include "ui/UIController.h"
#include "support/PlayerPresses.h"

namespace rb::shoptest {

struct ShopScene : matchtest::MatchScene, testinput::PlayerPresses<ShopScene> {
  Input input;
  SpriteLibrary sprites;
  std::shared_ptr<ScriptedAdsAdapter> ads;
  std::shared_ptr<MemoryAnalyticsPlatform> analytics;

  void SetUp() override {
    MatchScene::SetUp();
    // The registry loads afresh on this test's profile: its start-up work (the starter
    // weapon owned) belongs to each profile.
    SingletonScriptableObject<GameManager>::Unload();
    App::Reset();
    ASSERT_GT(sprites.LoadFolder(std::string(RB_CONTENT_DIR) + "/sprites"), 10);
    Services::Get().input = &input;
    Services::Get().sprites = &sprites;
    controls::DefineDefaultBindings();
  }
  void TearDown() override {
    MatchScene::TearDown();
    Services::Get().input = nullptr;
    Services::Get().sprites = nullptr;
    App::Reset();
    SingletonScriptableObject<GameManager>::Unload();
  }
  // The scene with `coins` (and, with `withGateway`, the advertising gateway whose videos
  // the test finishes through `ads`).
  void OpenScene(int64_t coins, bool withGateway = false) {
    UserData::SetCoin(coins);
    Open(1);
    if (withGateway) {
      GameObject& root = world->CreateObject("Bridge Controller");
      GameObject& a = world->CreateObject("Analytics Manager", &root.transform());
      analytics = std::make_shared<MemoryAnalyticsPlatform>();
      auto& manager = a.AddComponent<AnalyticsManager>();
      manager.platform = analytics;
      manager.isPlatformReady = [] { return true; };
      manager.isAnalyticsEnabled = true;
      ads = std::make_shared<ScriptedAdsAdapter>();
      ads->initialized = true;
      auto& gateway = root.AddComponent<BridgeController>();
      // Every interstitial shows (the pacing's first-time rule with no waiting), so the test
      // sees each placement.
      gateway.config.source = [](const char* key) {
        ConfigValue v;
        if (std::string_view(key) == "firstTime") v.text = "true";
        return v;
      };
      gateway.AdsMediation = ads;
      gateway.offlineMode = true;
      gateway.country.geoUrl = "";
    }
    Frame();
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      input.BeginFrame();
      Frames(1);
    }
  }
  // Long enough for click guards and entrance animations.
  void Settle() { Frame(30); }
  void OpenScreen(const char* name) {
    ASSERT_TRUE(screens::OpenShopScreen(name)) << name;
    Settle();
  }
  UIController& Machine() { return *UIController::gInstance(); }
  gui::Root& Root() { return world->FindObjectOfType<ScreenHost>()->root(); }
  template <typename V>
  V& View() {
    return *world->FindObjectOfType<V>();
  }
  // Draws the whole scene (the world, then the screens) offscreen at w x h.
  std::unique_ptr<RenderDevice> Draw(int w, int h) {
    RenderConfig cfg;
    cfg.headless = true;
    cfg.width = w;
    cfg.height = h;
    auto dev = RenderDevice::Create(cfg);
    if (!dev) return nullptr;
    Services::Get().render = dev.get();
    // Twice, a frame between: the first lays the screens out for this size and measures texts.
    for (int pass = 0; pass < 2; ++pass) {
      Frame();
      dev->BeginFrame(Color::Black());
      RenderSystem::Get().DrawWorld(dev->GetCanvas(), static_cast<float>(w), static_cast<float>(h), &sprites);
      dev->EndFrame();
    }
    Services::Get().render = nullptr;
    return dev;
  }
};

}  // namespace rb::shoptest
