/*
 * Joins the advertising adapter, the analytics manager and the pacing, banner and country parts
 * through callbacks, and starts their routines. The constructor fills hooks_, OnCreate hangs
 * callbacks on the manager and the adapter, and Setup starts the advertising. Scene loading goes
 * on from one of two places: the adapter's initialisation callback, or Setup itself when there is
 * no adapter. Callbacks handed to the adapter hold a weak copy of alive_, which OnDestroyed
 * resets, so a late answer does nothing.
 */
#include "services/BridgeController.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/AnalyticsManager.h"
#include "services/ConnectInternetManager.h"
#include "services/GameFacts.h"
#include "services/RemoteConfig.h"
#include "services/UIConnectionError.h"

namespace rb {

// Each hook looks its value up when it is called, so an adapter assigned after construction is
// still found.
BridgeController::BridgeController() {
  hooks_.adapter = [this] { return Ads(); };
  hooks_.gameTime = [this] { return static_cast<float>(world().time().time()); };
  hooks_.startRoutine = [this](Routine r) { StartRoutine(std::move(r)); };
  hooks_.gameLoaded = [this] { return IsLoadGameSuccess; };
  hooks_.alive = alive_;
  community.onLeavingForReview = [this] { pacing.ShouldSkipAppOpenAd = true; };
}

void BridgeController::OnCreate() {
  if (!analytics) analytics = gameObject().GetComponentInChildren<AnalyticsManager>(true);
  if (AnalyticsManager* a = analytics.Get()) {
    // The analytics manager learns of the platform's readiness and mirrors its collection
    // switch here, unless it was wired otherwise.
    Ref<BridgeController> self(this);
    if (!a->isPlatformReady) a->isPlatformReady = [self] { return self && self->IsCheckFirebase; };
    if (!a->onCollectionChanged) {
      a->onCollectionChanged = [self](bool on) {
        if (self) self->AllowAnalyticCollection = on;
      };
    }
    if (!a->configValue) {
      a->configValue = [](const std::string& key) {
        RemoteConfig* rc = RemoteConfig::gInstance();
        return rc ? rc->GetValue(key).StringValue() : std::string();
      };
    }
  }
  // The adapter must be assigned before OnCreate to receive these callbacks. They replace whatever
  // it held, unlike the analytics ones above, which fill empty slots only.
  if (AdsMediation) {
    std::weak_ptr<int> alive = alive_;
    AdsMediation->report = [this, alive](AdsEvent e, const std::string& placement, const std::string& error) {
      if (alive.lock()) events.LogAdsEvent(e, {}, placement, error);
    };
    AdsMediation->setSkipAppOpen = [this, alive](bool skip) {
      if (alive.lock()) pacing.ShouldSkipAppOpenAd = skip;
    };
    AdsMediation->onBannerState = [this, alive](bool shown, int height) {
      // banner.onBannerState is read at the moment of the report, so a listener may be attached
      // later.
      if (alive.lock() && banner.onBannerState) banner.onBannerState(shown, height);
    };
  }
  country.LoadKnown();
}

void BridgeController::OnStart() {
  if (country.ShouldAsk()) StartRoutine(country.CheckCountry());
  StartRoutine(pacing.IdleInterstitial());
}

void BridgeController::OnDestroyed() { alive_.reset(); }

void BridgeController::OnFrame() {
  pacing.OnFrame();
  if (Ads()) Ads()->Update(world().time().realtimeSinceStartup());
}

AnalyticsManager* BridgeController::Analytics() {
  // The search is repeated while the reference is empty, so a manager added after OnCreate is
  // picked up.
  if (!analytics) analytics = gameObject().GetComponentInChildren<AnalyticsManager>(true);
  return analytics.Get();
}

bool BridgeController::HasInternet() const {
  ConnectInternetManager* c = ConnectInternetManager::gInstance();
  return c && c->isOnline;
}

bool BridgeController::CheckLevelInternetRequire() const { return pacing.currentLevel() >= config.LevelCheckInternet(); }

// ---- set-up after the first remote-configuration fetch ----

void BridgeController::Setup() {
  // The flag is set before Initialize, so a repeated Setup cannot start the adapter twice, even
  // while the first start is still pending.
  if (!adsInitStarted_) {
    adsInitStarted_ = true;
    if (Ads()) {
      std::weak_ptr<int> alive = alive_;
      Ads()->Initialize([this, alive] {
        if (alive.lock()) OnAdsInitialized();
      });
    } else {
      log::Warn("[QX] No advertising adapter; loading goes on without advertisements");
      GameFacts::Get().LoadNextScene();
    }
  }
  // This has its own flag, so a later Setup can still make the screen if the requirement was off
  // the first time.
  if (config.InternetRequire() && !connectionScreenMade_ && !offlineMode) {
    connectionScreenMade_ = true;
    GameObject* screen = nullptr;
    if (preUIConnectionError) {
      screen = &world().Instantiate(preUIConnectionError);
    } else {
      screen = &world().CreateObject("UI Connection Error");
      screen->AddComponent<UIConnectionError>();
    }
    screen->DontDestroyOnLoad();
  }
  versionGate.CheckVersion(world());
}

void BridgeController::OnAdsInitialized() {
  // The configuration is read only now, once the adapter is ready, and Prepare is called before
  // the next scene is asked for.
  if (Ads()) Ads()->Prepare(config.CanShowAOA(), config.CanShowBanner());
  GameFacts::Get().LoadNextScene();
}

void BridgeController::OnApplicationPause(bool pause) { pacing.OnApplicationPause(pause); }

}  // namespace rb
