/*
 * Records what banner is wanted and passes the request to the ads adapter, which is looked up
 * through the hooks on each call and may be absent. The flags are set before the adapter is
 * called, so they hold the request even without one. Without an adapter the queries answer 0 or
 * false.
 */
#include "services/BannerAds.h"

#include "core/Log.h"
#include "services/AdsAdapter.h"
#include "services/GatewayLog.h"

namespace rb {

using gatewaylog::Debug_Log;

void BannerAds::ShowBanner() { ShowBanner(IsBannerTop, true); }

void BannerAds::ShowBanner(bool isTop, bool fullWidth) {
  // A refusal returns before any flag changes, so an earlier request stays as it was.
  if (!config_.CanShowBanner()) {
    log::Warn("Not Allow Show Banner!");
    return;
  }
  Debug_Log(fmt::format("=====Call Banner Show ! isTop: {} fullWidth: {}=====", isTop ? "True" : "False",
                        fullWidth ? "True" : "False"));
  IsBannerTop = isTop;
  CanShowBannerLoaded = true;
  // Full width alone is not enough: with adaptive banners off in the configuration, an ordinary
  // banner is requested.
  const bool adaptive = fullWidth && config_.AllowBannerAdaptive();
  CanShowAdaptiveBannerLoaded = adaptive;
  if (Ads()) Ads()->ShowBanner(isTop, adaptive);
}

void BannerAds::HideBanner() {
  CanShowBannerLoaded = false;
  CanShowAdaptiveBannerLoaded = false;
  Debug_Log("=====Banner Hide success!=====");
  if (Ads()) Ads()->HideBanner();
}

void BannerAds::HideAllAds() {
  HideBannerCollapsible();
  HideMRECs();
  HideBanner();
}

float BannerAds::GetBannerHeightInPixels() const { return Ads() ? Ads()->BannerHeight() : 0; }
bool BannerAds::IsBannerShowing() const { return Ads() && Ads()->IsBannerShowing(); }
bool BannerAds::IsBannerCollapsibleShowing() const { return Ads() && Ads()->IsBannerCollapsibleShowing(); }

void BannerAds::ShowMRECs() { log::Info("ShowMRECs: medium rectangles are not handled yet"); }
void BannerAds::HideMRECs() {
  if (IsMRECsShowing) log::Info("[QX] HideMRECs");
}
void BannerAds::ShowBannerCollapsible() { log::Info("ShowBannerCollapsible: collapsible banners are not handled yet"); }
void BannerAds::HideBannerCollapsible() {
  if (Ads()) Ads()->HideBannerCollapsible();
}

}  // namespace rb
