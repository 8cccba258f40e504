// The banner at the edge of the screen: requested and withdrawn by the screens and the
// player controls, shown only when the configuration allows it, adaptive (full width) when
// it allows that too. The request is kept, so the adapter shows the banner as soon as one
// has loaded. The medium rectangle and the collapsible banner are not used by the game.
#pragma once

#include <functional>

#include "services/GatewayConfig.h"
#include "services/GatewayHooks.h"

namespace rb {

class AdsAdapter;

class BannerAds {
 public:
  BannerAds(const GatewayConfig& config, const GatewayHooks& hooks) : config_(config), hooks_(hooks) {}

  std::function<void(bool, int)> onBannerState;          // shown or hidden, height in pixels (the adapter's)
  std::function<void(bool, int)> onBannerCollapseState;  // the same for the collapsible banner
  bool AllowBannerAndMrecConcurrentDisplay = false;      // read by the adapters
  bool IsMRECsShowing = false;
  bool CanShowBannerLoaded = false;          // a banner has been requested
  bool CanShowAdaptiveBannerLoaded = false;  // the requested banner is the adaptive one
  bool CanShowBannerCollapseLoaded = false;
  float lastTimeShowBannerCollapse = 0;
  bool IsBannerTop = true;
  bool IsMRECTop = false;
  bool AlwaysSpaceBanner = false;

  // At the last position, full width.
  void ShowBanner();
  void ShowBanner(bool isTop, bool fullWidth);
  void HideBanner();
  // The collapsible banner, the medium rectangle and the banner.
  void HideAllAds();
  float GetBannerHeightInPixels() const;
  bool IsBannerShowing() const;
  bool IsBannerCollapsibleShowing() const;

  void ShowMRECs();
  void HideMRECs();
  bool IsMRECsAdsReady() const { return false; }
  float GetMREC_HeightInPixels() const { return 650; }
  void ShowBannerCollapsible();
  void HideBannerCollapsible();
  bool CheckTimeShowBannerCollapse() const { return false; }

 private:
  AdsAdapter* Ads() const { return hooks_.Ads(); }

  const GatewayConfig& config_;
  const GatewayHooks& hooks_;
};

}  // namespace rb
