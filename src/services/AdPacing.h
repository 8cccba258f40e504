// The advertising pacing policy. Screens ask for an interstitial or a rewarded video by
// placement; this decides whether an interstitial may be shown now (the level, session,
// time and play-count gates), forwards to the adapter and keeps the promises about the
// callbacks whatever the adapter does. It also runs the idle interstitial during play and
// the welcome-back app-open advertisement, and keeps the timers these rules need.
//
// Placements: "endgame", "click_continue", "click_home", "close_dailymission", "close_shop",
// "close_upgrade", "close_talent", "close_talent_remind" and the idle "inter_ingame"
// (interstitials); "rewarded_..._" and "ingame_" (rewarded videos); "backtogame_aoa".
#pragma once

#include <functional>
#include <string>

#include "services/GatewayConfig.h"
#include "services/GatewayHooks.h"

namespace rb {

class AdsAdapter;

class AdPacing {
 public:
  using Callback = std::function<void()>;

  AdPacing(const GatewayConfig& config, const GatewayHooks& hooks) : config_(config), hooks_(hooks) {}

  bool ShouldSkipAppOpenAd = false;  // the next back-to-game app-open advertisement is not shown
  float lastTimeShowAd = 0;          // game time of the last interstitial or paid-out rewarded video
  float lastTimeShowAdIngame = 0;    // game time of the last touch or idle interstitial
  int PlayCount = 0;                 // matches started since the last interstitial
  bool FirstInterSuccess = false;    // an interstitial has completed in this run

  // `onClosed` comes exactly once in every outcome (shown and closed, failed, nothing
  // loaded, held back by the gates); `onDone` only when one was shown and closed, just
  // before `onClosed`.
  void ShowInterstitial(const std::string& placement, Callback onClosed = {}, Callback onDone = {},
                        bool alwaysShowInterstitials = false);
  bool IsInterReady() const;
  // `onRewarded` three frames after the viewer earned the reward; `onFailed` when nothing
  // is loaded (without one the player reads "Rewarded Ad Not Ready!"), and whenever the
  // video closes or fails to open.
  void ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed = {});
  bool IsRewardReady() const;
  // The native interstitial the game does not use.
  void ShowNativeInter();
  bool CheckStatusNativeFull() const { return false; }

  // ---- the gates ----
  bool CheckTimeShowInter();
  bool CheckLevelShowAds(int level);
  bool CheckCountShowInter();
  bool CheckShowInterByLevel();
  bool CheckShowInterBySession();
  // "currentLevel": the level the level gate reads; a value below 2 is stored as 1.
  int currentLevel() const;
  void SetCurrentLevel(int level);

  // Every frame: a player who touches the screen is not idle.
  void OnFrame();
  // Run by the gateway for the whole run: once the game has loaded, a check every real
  // second for the idle interstitial.
  Routine IdleInterstitial();
  // The platform's notice that the game went to the background (true) or came back.
  void OnApplicationPause(bool pause);

 private:
  AdsAdapter* Ads() const { return hooks_.Ads(); }
  float GameTime() const { return hooks_.GameTime(); }

  const GatewayConfig& config_;
  const GatewayHooks& hooks_;
};

}  // namespace rb
