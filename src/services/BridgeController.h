// The one door between the game and the advertising and analytics services. Screens ask it
// for a rewarded video or an interstitial by placement name; it applies the pacing rules,
// forwards to the ad adapter and keeps its promises about callbacks. It also shows the
// banner, runs the idle interstitial during play, gates the app on the allowed versions,
// records the player's country once, and carries the analytics operations and the typed
// remote-configuration getters the rest of the game calls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "services/AdsAdapter.h"
#include "services/AdsEvent.h"
#include "services/AnalyticsTypes.h"

namespace rb {

class AnalyticsManager;
class GameObject;
namespace net {
class HttpClient;
}

class BridgeController : public Singleton<BridgeController> {
 public:
  using Callback = std::function<void()>;


  std::function<void(bool, int)> onBannerState;
  std::function<void(bool, int)> onBannerCollapseState;
  bool ShouldSkipAppOpenAd = false;
  bool AllowBannerAndMrecConcurrentDisplay = false;
  Ref<AnalyticsManager> analytics;               // else found on this object or its children
  std::shared_ptr<AdsAdapter> AdsMediation;       // the adapter every advertising call goes to
  Template preUIConnectionError;                  // the connection-error screen (built-in one if empty)
  Ref<GameObject> objUpdateGame;                  // the forced-update notice (built-in one if empty)

  bool IsLoadGameSuccess = false;
  bool IsCheckFirebase = false;
  bool AllowAnalyticCollection = false;
  bool IsMRECsShowing = false;
  bool CanShowBannerLoaded = false;
  bool CanShowAdaptiveBannerLoaded = false;
  bool CanShowBannerCollapseLoaded = false;
  float lastTimeShowAd = 0;
  float lastTimeShowBannerCollapse = 0;
  float lastTimeShowAdIngame = 0;
  int PlayCount = 0;
  bool IsBannerTop = true;
  bool IsMRECTop = false;
  bool AlwaysSpaceBanner = false;
  bool FirstInterSuccess = false;
  std::string countryCode;

  // The country check: an IP-geolocation JSON service ("" or offline: no check).
  std::string geoUrl = "https://ipwho.is";
  std::function<float()> countryRetryDelay;  // default: a whole 1 to 27 seconds on the wall clock
  std::shared_ptr<net::HttpClient> http;
  // Where "Update" sends the player.
  std::string storePageUrl = "https://ragbrawl.example/update";
  std::string makerPageUrl = "https://ragbrawl.example/games";
  // No network on purpose (--offline): the connection-error screen is not made.
  bool offlineMode = false;
  // True while the allowed-version gate holds the game behind the update notice.
  bool blockedByVersion = false;

  // ---- advertising ----
  void ShowInterstitial(const std::string& placement, Callback onClosed = {}, Callback onDone = {},
                        bool alwaysShowInterstitials = false);
  bool IsInterReady() const;
  void ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed = {});
  bool IsRewardReady() const;
  void ShowBanner();
  void ShowBanner(bool isTop, bool fullWidth);
  void HideBanner();
  void HideAllAds();
  float GetBannerHeightInPixels() const;
  bool IsBannerShowing() const;
  bool IsBannerCollapsibleShowing() const;
  bool HasInternet() const;
  bool CheckLevelInternetRequire() const;
  bool CheckTimeShowInter();
  bool CheckLevelShowAds(int level);
  bool CheckCountShowInter();
  bool CheckShowInterByLevel();
  bool CheckShowInterBySession();
  void Setup();
  // The platform's notice that the game came back to the foreground (back-to-game app-open).
  void OnApplicationPause(bool pause);

  // "currentLevel": the level the level gate reads; a value below 2 is stored as 1.
  int currentLevel() const;
  void SetCurrentLevel(int level);

  // ---- helpers ----
  void RateGame(Callback onRateRewarded);
  void ShareGame(Callback onShareRewarded);
  void SubscribeYoutube(Callback onDone);
  void FollowTikTok(Callback onDone);
  void FollowFacebook(Callback onDone);
  void FollowInstagram(Callback onDone);
  void FollowTwitter(Callback onDone);
  void Moregames();
  void UpdateGame();
  void PublishHighScore(int score);
  void ShowLeaderBoard();
  void ShowWebsite();
  void InstallGame();
  // Whether an application with this id is installed (a desktop entry "<id>.desktop" in
  // the usual application folders); false for anything that is not a plain id.
  bool CheckAppInstallation(const std::string& bundleId) const;
  void Debug_Log(const std::string& text, bool alwaysShowLog = false) const;
  void Debug_LogWarning(const std::string& text, bool alwaysShowLog = false) const;
  void Debug_LogError(const std::string& text, bool alwaysShowLog = false) const;
  void ChangeTestMode();
  void ShowMRECs();
  void HideMRECs();
  bool IsMRECsAdsReady() const { return false; }
  float GetMREC_HeightInPixels() const { return 650; }
  void ShowBannerCollapsible();
  void HideBannerCollapsible();
  bool CheckTimeShowBannerCollap() const { return false; }
  void ShowNativeInter();
  bool CheckStatusNativeFull() const { return false; }

  // ---- analytics operations ----
  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const AnalyticsParams& parameters);
  void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
  void LogAdsEvent(AdsEvent eventType, const std::string& placement, const std::string& errorMsg);
  void LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters);
  void LogAdsEvent(AdsEvent eventType, const AnalyticsParams& parameters, const std::string& placement,
                   const std::string& errorMsg);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetPropertyRetendDay(const std::string& value);
  void SetPropertyDayPlayed(const std::string& value);
  void SetPropertyPayPlayed(const std::string& value);
  void SetPropertyLevel(const std::string& value);
  void SetPropertyAppVersion();
  void SetPropertyCoinSpend(const std::string& value);
  void SetPropertyCoinEarn(const std::string& value);
  void LogLevelStartWithParameter(int level);
  void LogLevelCompleteWithParameter(int level);
  void LogLevelFailWithParameter(int level);
  void LogLevelStartWithParameter(const std::string& gamename, int level);
  void LogLevelCompleteWithParameter(const std::string& gamename, int level);
  void LogLevelFailWithParameter(const std::string& gamename, int level);
  void LogSpendCurrency(const std::string& typeCurrency, int amountSpend, const std::string& itemName);
  void LogEarnCurrency(const std::string& typeCurrency, int amountEarn, const std::string& source);

  // ---- remote-configuration getters ----
  bool IsShowAdsPlay() const;
  bool FirstTime() const;
  bool CanShowInterIngame() const;
  bool CanShowAOA() const;
  bool FirstAOAIsInter() const;
  bool CanShowBanner() const;
  bool AllowBannerAdaptive() const;
  bool CanShowNativeAds() const;
  bool InternetRequire() const;
  int LevelAllowInter() const;
  int SessionAllowInter() const;
  int TotalLevelPlayToShowInter() const;
  int CountShowAOA() const;
  int LevelCheckInternet() const;
  int rate_game_earn_coin() const;
  float TimeInterstitial() const;
  float TimeInterstitialSpam() const;
  float TimeShowInterIngame() const;
  float TimeRefreshBanner() const;
  float TimeRefreshNative() const;
  float ammo_multiply() const;
  std::string versionsGame() const;
  bool CanShowMREC() const { return false; }
  bool CanShowBannerCollapsible() const { return false; }
  int LevelAllowBannerCollapse() const { return 0; }
  float TimeBannerCollapse() const { return 15; }
  bool AllowShowNativeInter() const { return false; }
  bool AllowShowNativeInterBonus() const { return false; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  float GameTime() const;
  AnalyticsManager* Analytics();
  AdsAdapter* Ads() const { return AdsMediation.get(); }
  Routine IdleInterstitial();
  Routine RaiseAfterFrames(int frames, Callback cb);
  Routine CheckCountry();
  void CheckVersion();
  void OnAdsInitialized();

  bool adsInitStarted_ = false;
  bool connectionScreenMade_ = false;
  bool wasShowingFullscreen_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
