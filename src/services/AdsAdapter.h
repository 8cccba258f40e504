// An advertising network adapter as the gateway uses it. Callbacks run on the game thread.
// The gateway guarantees its callers' callback rules on top of whatever an adapter does.
#pragma once

#include <functional>
#include <string>

#include "services/AdsEvent.h"

namespace rb {

class AdsAdapter {
 public:
  using Callback = std::function<void()>;
  virtual ~AdsAdapter() = default;

  // Once; `onInitialized` when the adapter is ready.
  virtual void Initialize(Callback onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  // After initialising: start loading what the configuration allows.
  virtual void Prepare(bool appOpenAllowed, bool bannerAllowed) { (void)appOpenAllowed; (void)bannerAllowed; }

  virtual bool IsInterstitialAvailable() const = 0;
  // `onDone` just before `onClosed` when it was shown and closed; `onClosed` alone when it
  // could not be shown.
  virtual void ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool isSplash) = 0;
  virtual bool IsRewardedAvailable() const = 0;
  // `onRewarded` when the viewer earned the reward; `onFailed` when it closes or fails.
  virtual void ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) = 0;
  virtual bool IsAppOpenAvailable() const { return false; }
  virtual void ShowAppOpen(const std::string& placement, Callback onClosed) {
    (void)placement;
    if (onClosed) onClosed();
  }

  virtual void ShowBanner(bool isTop, bool adaptive) = 0;
  virtual void HideBanner() = 0;
  virtual void HideBannerCollapsible() {}
  virtual float BannerHeight() const = 0;
  virtual bool IsBannerShowing() const = 0;
  virtual bool IsBannerCollapsibleShowing() const { return false; }
  // A full-screen advertisement is on screen.
  virtual bool IsFullscreenShowing() const = 0;

  // Game thread, every frame (real seconds since start).
  virtual void Update(double realTime) { (void)realTime; }

  // Set by the gateway: where life-cycle events go, and the app-open skip flag.
  std::function<void(AdsEvent, const std::string& placement, const std::string& error)> report;
  std::function<void(bool)> setSkipAppOpen;
  // Banner shown (true) or hidden, with its height in pixels.
  std::function<void(bool, int)> onBannerState;
};

}  // namespace rb
