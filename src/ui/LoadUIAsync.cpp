/*
 * Picks the scene a first start opens and carries out the scene switches. The loadingScene flag
 * chooses the path in Load: while it is set, the call clears it and hands over to FirstLoad, which
 * holds the new scene back until the services have reported in; otherwise the switch is direct.
 * FakeShow moves the same sprProgress on a timer alone.
 */
#include "ui/LoadUIAsync.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/BridgeController.h"
#include "services/ConnectInternetManager.h"
#include "services/RemoteConfig.h"

namespace rb {

bool LoadUIAsync::IsPlayTutorial() { return PersistentStore::Current().GetInt(kIsPlayTutorialKey, 0) == 1; }

std::string LoadUIAsync::FirstScene(const SceneManager& scenes) {
  const LoadUIAsync* self = gInstance();
  const bool skip = self && self->skipTutorial;
  if (!IsPlayTutorial() && !skip && scenes.BuildIndexOf("Tutorial") >= 0) return "Tutorial";
  return "Menu";
}

void LoadUIAsync::Load(const std::string& scene) {
  if (!loadingScene) {
    HHide();
    world().scenes().LoadScene(scene);
    return;
  }
  loadingScene = false;
  StartRoutine(FirstLoad(scene));
}

Routine LoadUIAsync::FirstLoad(std::string scene) {
  SShow();
  sprProgress = 0.99f;
  co_await EndOfFrame();
  std::shared_ptr<SceneLoad> op = world().scenes().LoadSceneAsync(scene);
  if (!op) {
    HHide();
    co_return;
  }
  // Set before the waits below, so the scene cannot take over while a service is still missing.
  op->allowSceneActivation = false;
  const SceneLoad* load = op.get();  // plain: see LoadingManager::LoadAsyncGame
  co_await WaitUntil([load] { return load->progress >= 0.9f; });
  co_await WaitUntil([] { return ConnectInternetManager::gInstance() != nullptr; });
  co_await WaitUntil([] { return RemoteConfig::gInstance() != nullptr; });
  co_await WaitUntil([] {
    BridgeController* g = BridgeController::gInstance();
    return g && g->IsCheckFirebase;
  });
  sprProgress = 1;
  log::Info("Active!");
  op->allowSceneActivation = true;
  if (BridgeController* g = BridgeController::gInstance()) g->IsLoadGameSuccess = true;
  HHide();
}

void LoadUIAsync::FakeShow(float time) {
  if (fake_) StopRoutine(fake_);
  fake_ = StartRoutine(Fake(time));
}

Routine LoadUIAsync::Fake(float time) {
  SShow();
  sprProgress = 0;
  co_await WaitRealSeconds(0.2f);
  while (sprProgress < 1) {
    co_await WaitRealSeconds(0.02f);
    // With `time` 2 a step adds 0.005 to 0.02, so the bar takes 50 to 200 steps. The floor of 0.02
    // keeps a zero `time` out of the division.
    sprProgress += (0.02f / std::max(time, 0.02f)) * Random::Cosmetic().Range(0.5f, 2.0f);
  }
  sprProgress = 1;
  HHide();
  fake_ = {};
}

}  // namespace rb
