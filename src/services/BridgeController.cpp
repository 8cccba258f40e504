#include "services/BridgeController.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PersistentStore.h"
#include "services/AnalyticsManager.h"
#include "services/ConnectInternetManager.h"
#include "services/GameFacts.h"
#include "services/RemoteConfig.h"
#include "services/UIConnectionError.h"
#include "services/UpdateGameNotice.h"

namespace rb {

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
  if (AdsMediation) {
    std::weak_ptr<int> alive = alive_;
    AdsMediation->report = [this, alive](AdsEvent e, const std::string& placement, const std::string& error) {
      if (alive.lock()) LogAdsEvent(e, {}, placement, error);
    };
    AdsMediation->setSkipAppOpen = [this, alive](bool skip) {
      if (alive.lock()) ShouldSkipAppOpenAd = skip;
    };
    AdsMediation->onBannerState = [this, alive](bool shown, int height) {
      if (alive.lock() && onBannerState) onBannerState(shown, height);
    };
  }
  PersistentStore& store = PersistentStore::Current();
  if (store.HasKey("MyCountry")) {
    const std::string c = store.GetString("MyCountry");
    countryCode = c.substr(0, c.find('-'));
  }
}

void BridgeController::OnStart() {
  if (!PersistentStore::Current().HasKey("MyCountry") && !geoUrl.empty()) StartRoutine(CheckCountry());
  StartRoutine(IdleInterstitial());
}

void BridgeController::OnDestroyed() { alive_.reset(); }

void BridgeController::OnFrame() {
  if (Input* in = Services::Get().input) {
    for (const Pointer& p : in->Pointers()) {
      if (p.down) {
        lastTimeShowAdIngame = GameTime();  // a player who touches the screen is not idle
        break;
      }
    }
  }
  if (Ads()) Ads()->Update(world().time().realtimeSinceStartup());
}

float BridgeController::GameTime() const { return static_cast<float>(world().time().time()); }

AnalyticsManager* BridgeController::Analytics() {
  if (!analytics) analytics = gameObject().GetComponentInChildren<AnalyticsManager>(true);
  return analytics.Get();
}

// ---- pacing gates ----

bool BridgeController::CheckTimeShowInter() {
  const bool first = FirstTime();
  const float threshold = first ? TimeInterstitialSpam() : TimeInterstitial();
  if (first) Debug_Log(fmt::format("Time Inter 0: {} | {} | {}", threshold, GameTime(), lastTimeShowAd));
  else Debug_Log(fmt::format("Time Inter 1: {} | {} | {}", threshold, GameTime(), lastTimeShowAd));
  return threshold <= GameTime() - lastTimeShowAd;
}

int BridgeController::currentLevel() const {
  Debug_Log("ĐỂ Ý ĐỒNG BỘ VỚI LEVEL CỦA GAME !");
  return GameFacts::Get().CurrentLevel();
}

void BridgeController::SetCurrentLevel(int level) { PersistentStore::Current().SetInt("currentLevel", level < 2 ? 1 : level); }

bool BridgeController::CheckLevelShowAds(int level) { return currentLevel() >= level; }
bool BridgeController::CheckShowInterByLevel() { return CheckLevelShowAds(LevelAllowInter()); }
bool BridgeController::CheckShowInterBySession() {
  return PersistentStore::Current().GetInt("Amount_Open", 0) >= SessionAllowInter();
}
bool BridgeController::CheckCountShowInter() { return PlayCount >= TotalLevelPlayToShowInter(); }

bool BridgeController::HasInternet() const {
  ConnectInternetManager* c = ConnectInternetManager::gInstance();
  return c && c->isOnline;
}

bool BridgeController::CheckLevelInternetRequire() const { return currentLevel() >= LevelCheckInternet(); }

// ---- interstitial and rewarded ----

void BridgeController::ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone,
                                        bool alwaysShowInterstitials) {
  // Whatever the adapter does, the caller hears onClosed once, and onDone at most once.
  auto closedOnce = std::make_shared<bool>(false);
  Callback closed = [closedOnce, onClosed = std::move(onClosed)] {
    if (*closedOnce) return;
    *closedOnce = true;
    if (onClosed) onClosed();
  };
  auto doneOnce = std::make_shared<bool>(false);
  std::weak_ptr<int> alive = alive_;
  Callback done = [this, alive, doneOnce, closedOnce, onDone = std::move(onDone)] {
    if (*doneOnce || *closedOnce) return;
    *doneOnce = true;
    if (onDone) onDone();
    if (!alive.lock()) return;
    PlayCount = 0;
    FirstInterSuccess = true;
    lastTimeShowAd = lastTimeShowAdIngame = GameTime();
  };

  if (!FirstTime()) {
    if (!CheckShowInterByLevel() && !CheckShowInterBySession()) {
      closed();
      return;
    }
    if (!alwaysShowInterstitials && !CheckTimeShowInter() && !CheckCountShowInter()) {
      closed();
      return;
    }
  } else if (FirstInterSuccess && !alwaysShowInterstitials && !CheckTimeShowInter()) {
    closed();  // the first interstitial of a run is never held back by the clock
    return;
  }
  if (IsInterReady()) Ads()->ShowInterstitial(placement, closed, done, false);
  else closed();
}

bool BridgeController::IsInterReady() const { return Ads() && Ads()->IsInterstitialAvailable(); }
bool BridgeController::IsRewardReady() const { return Ads() && Ads()->IsRewardedAvailable(); }

Routine BridgeController::RaiseAfterFrames(int frames, Callback cb) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  if (cb) cb();
}

void BridgeController::ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) {
  log::Error("=====Rewarded Show success!=====");
  if (!IsRewardReady()) {
    if (onFailed) onFailed();
    else GameFacts::Get().ShowToast("Rewarded Ad Not Ready!");
    return;
  }
  const bool restartsClock = !FirstTime();  // a paid-out video counts as an interstitial
  std::weak_ptr<int> alive = alive_;
  auto paidOnce = std::make_shared<bool>(false);
  Callback rewarded = [this, alive, paidOnce, restartsClock, onRewarded = std::move(onRewarded)] {
    if (*paidOnce || !alive.lock()) return;
    *paidOnce = true;
    StartRoutine(RaiseAfterFrames(3, [this, alive, restartsClock, onRewarded] {
      if (onRewarded) onRewarded();
      if (restartsClock && alive.lock()) lastTimeShowAd = GameTime();
    }));
  };
  Ads()->ShowRewarded(placement, rewarded, std::move(onFailed));
}

// ---- banner ----

void BridgeController::ShowBanner() { ShowBanner(IsBannerTop, true); }

void BridgeController::ShowBanner(bool isTop, bool fullWidth) {
  if (!CanShowBanner()) {
    log::Warn("Not Allow Show Banner!");
    return;
  }
  Debug_Log(fmt::format("=====Call Banner Show ! isTop: {} fullWidth: {}=====", isTop ? "True" : "False",
                        fullWidth ? "True" : "False"));
  IsBannerTop = isTop;
  CanShowBannerLoaded = true;
  const bool adaptive = fullWidth && AllowBannerAdaptive();
  CanShowAdaptiveBannerLoaded = adaptive;
  if (Ads()) Ads()->ShowBanner(isTop, adaptive);
}

void BridgeController::HideBanner() {
  CanShowBannerLoaded = false;
  CanShowAdaptiveBannerLoaded = false;
  Debug_Log("=====Banner Hide success!=====");
  if (Ads()) Ads()->HideBanner();
}

void BridgeController::HideAllAds() {
  HideBannerCollapsible();
  HideMRECs();
  HideBanner();
}

float BridgeController::GetBannerHeightInPixels() const { return Ads() ? Ads()->BannerHeight() : 0; }
bool BridgeController::IsBannerShowing() const { return Ads() && Ads()->IsBannerShowing(); }
bool BridgeController::IsBannerCollapsibleShowing() const { return Ads() && Ads()->IsBannerCollapsibleShowing(); }

// ---- idle interstitial ----

Routine BridgeController::IdleInterstitial() {
  PersistentStore::Current().SetInt("IsDeviceTest", 1);
  co_await WaitUntil([this] { return IsLoadGameSuccess; });
  lastTimeShowAd = lastTimeShowAdIngame = GameTime();
  for (;;) {
    co_await WaitRealSeconds(1);  // real time: the check goes on in slow motion and while frozen
    if (CanShowInterIngame() && TimeShowInterIngame() <= GameTime() - lastTimeShowAdIngame) {
      std::weak_ptr<int> alive = alive_;
      ShowInterstitial("inter_ingame", {}, [this, alive] {
        if (alive.lock()) lastTimeShowAdIngame = GameTime();
      }, true);
    }
  }
}

// ---- set-up after the first remote-configuration fetch ----

void BridgeController::Setup() {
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
  if (InternetRequire() && !connectionScreenMade_ && !offlineMode) {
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
  CheckVersion();
}

void BridgeController::OnAdsInitialized() {
  if (Ads()) Ads()->Prepare(CanShowAOA(), CanShowBanner());
  GameFacts::Get().LoadNextScene();
}

void BridgeController::CheckVersion() {
  const std::string list = versionsGame();
  if (list.find_first_not_of(" \t\r\n") == std::string::npos) return;
  bool allowed = false;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('-', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, device::AppVersion()) == 0 && end - start == device::AppVersion().size()) {
      allowed = true;
    }
    start = end + 1;
  }
  if (!objUpdateGame) {
    GameObject& notice = world().CreateObject("Update Game");
    notice.AddComponent<UpdateGameNotice>();
    notice.DontDestroyOnLoad();
    notice.SetActive(false);
    objUpdateGame = &notice;
  }
  blockedByVersion = !allowed;
  GameFacts::Get().SetUiInputBlocked(!allowed);
  objUpdateGame->SetActive(!allowed);
  if (!allowed) log::Warn("[QX] Version {} is not among \"{}\": the update notice is shown", device::AppVersion(), list);
}

// ---- back to the game ----

void BridgeController::OnApplicationPause(bool pause) {
  if (pause || !Ads()) return;
  if (Ads()->IsInitialized() && IsLoadGameSuccess && CanShowAOA() && !ShouldSkipAppOpenAd && Ads()->IsAppOpenAvailable()) {
    Ads()->ShowAppOpen("backtogame_aoa", {});
  }
  if (!Ads()->IsFullscreenShowing()) ShouldSkipAppOpenAd = false;
}

}  // namespace rb
