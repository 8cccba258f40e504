// The remote-configuration values the advertising policy, the connectivity check and a few
// game rules read. Each getter reads its key as written, through the client's conversions
// (whole numbers cut to 32 bits, reals to single precision); a few kinds of advertisement
// the game does not use answer fixed values.
#pragma once

#include <functional>
#include <string>

#include "services/RemoteConfigClient.h"

namespace rb {

class GatewayConfig {
 public:
  // Where the values come from; unset: the remote configuration (empty values without one).
  std::function<ConfigValue(const char* key)> source;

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

 private:
  ConfigValue Value(const char* key) const;
  bool Bool(const char* key) const { return Value(key).BooleanValue(); }
  int Int(const char* key) const { return static_cast<int32_t>(Value(key).LongValue()); }
  float Real(const char* key) const { return static_cast<float>(Value(key).DoubleValue()); }
};

}  // namespace rb
