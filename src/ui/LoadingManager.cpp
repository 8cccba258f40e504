#include "ui/LoadingManager.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Numbers.h"
#include "core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PersistentStore.h"
#include "services/BridgeController.h"
#include "services/ConnectInternetManager.h"
#include "services/RemoteConfig.h"
#include "ui/LoadUIAsync.h"

namespace rb {

namespace {
bool gAdsReady = false;

BridgeController* Gateway() { return BridgeController::gInstance(); }
}  // namespace

SplashAd DecideSplashAd(bool online, bool allowShowAOA, int amountOpen, int countShowAOA) {
  if (!online) return SplashAd::Offline;
  if (!allowShowAOA) return SplashAd::NotAllowed;
  if (amountOpen < countShowAOA) return SplashAd::TooEarly;
  return SplashAd::Try;
}

void LoadingManager::AdsReady() { gAdsReady = true; }

void LoadingManager::ResetAdsReady() { gAdsReady = false; }

void LoadingManager::OnCreate() { DisplayProcess(0); }

void LoadingManager::OnStart() {
  PersistentStore& store = PersistentStore::Current();
  store.SetInt(kAmountOpenKey, store.GetInt(kAmountOpenKey, 0) + 1);
  StartRoutine(AnimateText());
  // The scene starts loading at once; the chain waits for the adapters where it needs them,
  // so their start-up and the bar's first stretch overlap.
  LoadScene();
}

void LoadingManager::DisplayProcess(float value) {
  process = std::clamp(value, 0.0f, 1.0f);
  txtProcess = FormatNumber(process * 100, "0") + "%";
}

void LoadingManager::LoadScene() {
  if (started_) return;
  started_ = true;
  std::string scene = nextScene.empty() ? LoadUIAsync::FirstScene(world().scenes()) : nextScene;
  StartRoutine(LoadAsyncGame(std::move(scene)));
}

void LoadingManager::Step(int n) { log::Info("[QX LOADING] {}", n); }

Routine LoadingManager::AnimateText() {
  // "Loading", "Loading.", "Loading..", "Loading...", on real time (a paused game still moves it).
  static const char* const kTexts[] = {"Loading", "Loading.", "Loading..", "Loading..."};
  for (int i = 0;; i = (i + 1) % 4) {
    labelLoading = kTexts[i];
    co_await WaitRealSeconds(0.18f);
  }
}

Routine LoadingManager::Fill(float to, float seconds, bool realTime) {
  const float from = process;
  const Time& t = world().time();
  const double start = realTime ? t.realtimeSinceStartup() : t.time();
  for (;;) {
    const double now = realTime ? t.realtimeSinceStartup() : t.time();
    const float k = seconds > 0 ? static_cast<float>((now - start) / seconds) : 1.0f;
    DisplayProcess(from + (to - from) * std::min(k, 1.0f));
    if (k >= 1) co_return;
    co_await NextFrame();
  }
}

Routine LoadingManager::LoadAsyncGame(std::string scene) {
  Step(0);
  splashClosed_ = false;
  co_await EndOfFrame();

  Step(1);
  op_ = world().scenes().LoadSceneAsync(scene);
  if (op_) op_->allowSceneActivation = false;
  else log::Error("[QX LOADING] There is no scene '{}' to load; the splash stays", scene);
  co_await Fill(Random::Cosmetic().Range(0.08f, 0.58f), firstFillSeconds, true);

  // The advertising adapters have started (they raise AdsReady). With no network on
  // purpose no advertisement can show, and the splash does not wait for them.
  co_await WaitUntil([] { return gAdsReady || (Gateway() && Gateway()->offlineMode); });
  Step(2);
  co_await WaitUntil([] { return ConnectInternetManager::gInstance() != nullptr; });
  Step(3);
  co_await WaitUntil([] { return RemoteConfig::gInstance() != nullptr; });
  Step(4);
  co_await WaitUntil([] {
    RemoteConfig* rc = RemoteConfig::gInstance();
    return rc && rc->IsLoadDataComplete;
  });
  Step(5);
  co_await WaitUntil([] { return Gateway() && Gateway()->IsCheckFirebase; });

  Step(6);
  // (The wait holds a plain pointer: a shared one captured in an awaited temporary has been
  // released twice by the compiler's coroutines.)
  std::shared_ptr<SceneLoad> op = op_;
  const SceneLoad* load = op.get();
  co_await WaitUntil([load] { return !load || load->progress >= 0.9f; });

  Step(7);
  co_await WaitForConnection();

  Step(8);
  co_await Fill(0.99f, lastFillSeconds, false);

  Step(9);
  co_await SplashAdvertisement();

  Step(10);
  co_await WaitUntil([this] { return splashClosed_; });
  Step(11);
  // A splash advertisement that paused the game holds the scene back until it resumes.
  co_await WaitWhile([this] { return world().time().timeScale() == 0 || hold; });

  DisplayProcess(1);
  log::Info("[QX LOADING] Active!");
  if (op) op->allowSceneActivation = true;
  activated_ = true;
  if (BridgeController* g = Gateway()) g->IsLoadGameSuccess = true;
}

Routine LoadingManager::WaitForConnection() {
  // No connection on purpose (--offline) needs no waiting, nor does a checker that has
  // already answered "offline"; otherwise a little grace for a connection coming up.
  const Time& t = world().time();
  const double start = t.realtimeSinceStartup();
  for (int poll = 0; poll < kPolls; ++poll) {
    BridgeController* g = Gateway();
    ConnectInternetManager* c = ConnectInternetManager::gInstance();
    if (!c || c->isOnline) break;
    if ((g && g->offlineMode) || c->offline) break;
    if (c->isFirst && !c->checking()) break;
    if (t.realtimeSinceStartup() - start >= kConnectionWait) break;
    co_await WaitRealSeconds(0.01f);
  }
  connectionWaited_ = t.realtimeSinceStartup() - start;
}

Routine LoadingManager::SplashAdvertisement() {
  BridgeController* g = Gateway();
  const int amountOpen = PersistentStore::Current().GetInt(kAmountOpenKey, 0);
  const bool online = g && g->HasInternet() && !g->offlineMode;
  const bool allow = g && g->config.CanShowAOA();
  const int count = g ? g->config.CountShowAOA() : 0;
  decision_ = DecideSplashAd(online, allow, amountOpen, count);
  switch (decision_) {
    case SplashAd::Offline:
      log::Warn("[QX LOADING] 1: {} | {}", online, allow);
      CloseSplash();
      co_return;
    case SplashAd::NotAllowed:
      log::Warn("[QX LOADING] 2: {} | {}", online, allow);
      CloseSplash();
      co_return;
    case SplashAd::TooEarly:
      log::Warn("[QX LOADING] 3: {} | {}", amountOpen, count);
      CloseSplash();
      co_return;
    case SplashAd::Try: break;
  }
  co_await WaitUntil([] { return Gateway() && Gateway()->AdsMediation; });
  std::shared_ptr<AdsAdapter> ads = Gateway()->AdsMediation;
  const bool interFirst = Gateway()->config.FirstAOAIsInter();
  std::weak_ptr<int> alive = alive_;
  auto closed = [this, alive] {
    if (alive.lock()) CloseSplash();
  };
  const Time& t = world().time();
  const double start = t.realtimeSinceStartup();
  // Poll for the advertisement the configuration wants first, bounded in time as well as in
  // polls (at 60 frames a second 300 polls would take five seconds).
  for (int poll = 0; poll < kPolls && t.realtimeSinceStartup() - start < kSplashAdWait; ++poll) {
    if (interFirst && ads->IsInterstitialAvailable()) {
      ads->ShowInterstitial("inter_splash", closed, {}, true);
      co_return;
    }
    if (!interFirst && ads->IsAppOpenAvailable()) {
      ads->ShowAppOpen("opengame_aoa", closed);
      co_return;
    }
    co_await WaitRealSeconds(0.01f);
  }
  if (interFirst && ads->IsAppOpenAvailable()) {
    ads->ShowAppOpen("opengame_aoa", closed);
    co_return;
  }
  if (interFirst) log::Info("[QX LOADING] TIME OUT 1!");
  else log::Info("[QX LOADING] TIME OUT 2!");
  CloseSplash();
}

}  // namespace rb
