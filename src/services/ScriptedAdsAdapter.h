// An ad adapter driven by the test: it says what is loaded, records what was asked, and
// finishes a shown advertisement when the test says how.
#pragma once

#include <string>
#include <vector>

#include "services/AdsAdapter.h"

namespace rb {

class ScriptedAdsAdapter : public AdsAdapter {
 public:
  bool interReady = true, rewardReady = true, appOpenReady = false;
  bool initialized = false;
  bool bannerShowing = false, bannerTop = false, bannerAdaptive = false;
  float bannerHeight = 50;
  std::vector<std::string> calls;  // "inter:endgame", "rewarded:ingame_", "banner:top,adaptive", ...

  void Initialize(Callback onInitialized) override;
  bool IsInitialized() const override { return initialized; }
  void Prepare(bool appOpenAllowed, bool bannerAllowed) override;
  bool IsInterstitialAvailable() const override { return interReady && !showing_; }
  void ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool isSplash) override;
  bool IsRewardedAvailable() const override { return rewardReady && !showing_; }
  void ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) override;
  bool IsAppOpenAvailable() const override { return appOpenReady && !showing_; }
  void ShowAppOpen(const std::string& placement, Callback onClosed) override;
  void ShowBanner(bool isTop, bool adaptive) override;
  void HideBanner() override;
  float BannerHeight() const override { return bannerHeight; }
  bool IsBannerShowing() const override { return bannerShowing; }
  bool IsFullscreenShowing() const override { return showing_; }

  // The advertisement on screen closes after being watched (onDone, then onClosed).
  void CloseInterstitial();
  // It could not be opened (onClosed only).
  void FailInterstitial();
  // The viewer earned the reward; then the video closes.
  void EarnReward();
  void CloseRewarded();
  bool showing() const { return showing_; }

 private:
  Callback closed_, done_, rewarded_, failed_;
  bool showing_ = false;
};

}  // namespace rb
