/*
 * Answers each setting with a fresh lookup: a getter passes its key to a typed helper, which
 * fetches a ConfigValue through Value() and converts it. No result is kept here, so two calls can
 * differ if the configuration changes between them. Value() is the one place that chooses where
 * values come from, so setting `source` redirects all the getters below at once.
 */
#include "services/GatewayConfig.h"

#include "services/ConstRemoteConfig.h"
#include "services/RemoteConfig.h"

namespace rb {

// A set `source` has the last word: even an empty answer from it is returned, with no second try
// at the remote configuration.
ConfigValue GatewayConfig::Value(const char* key) const {
  if (source) return source(key);
  RemoteConfig* rc = RemoteConfig::gInstance();
  return rc ? rc->GetValue(key) : ConfigValue{};
}

namespace K = ConstRemoteConfig;

bool GatewayConfig::IsShowAdsPlay() const { return Bool(K::showAdsPlay); }
bool GatewayConfig::FirstTime() const { return Bool(K::firstTime); }
bool GatewayConfig::CanShowInterIngame() const { return Bool(K::allowShowInterIngame); }
bool GatewayConfig::CanShowAOA() const { return Bool(K::allowShowAOA); }
bool GatewayConfig::FirstAOAIsInter() const { return Bool(K::firstAOAIsInter); }
bool GatewayConfig::CanShowBanner() const { return Bool(K::allowShowBanner); }
bool GatewayConfig::AllowBannerAdaptive() const { return Bool(K::allowBannerAdaptive); }
bool GatewayConfig::CanShowNativeAds() const { return Bool(K::allowShowNative); }
bool GatewayConfig::InternetRequire() const { return Bool(K::internetRequire); }
// Int() keeps the low 32 bits, so a stored 4294967297 would read as 1.
int GatewayConfig::LevelAllowInter() const { return Int(K::allowInterByLevel); }
int GatewayConfig::SessionAllowInter() const { return Int(K::allowInterBySession); }
int GatewayConfig::TotalLevelPlayToShowInter() const { return Int(K::countPlayToShowInter); }
int GatewayConfig::CountShowAOA() const { return Int(K::countShowAOA); }
int GatewayConfig::LevelCheckInternet() const { return Int(K::levelCheckInternet); }
int GatewayConfig::rate_game_earn_coin() const { return Int(K::rate_game_earn_coin); }
// Real() rounds to single precision: 16777217 would read as 16777216.
float GatewayConfig::TimeInterstitial() const { return Real(K::timeInterstitial); }
float GatewayConfig::TimeInterstitialSpam() const { return Real(K::timeInterstitialSpam); }
float GatewayConfig::TimeShowInterIngame() const { return Real(K::timeShowInterIngame); }
float GatewayConfig::TimeRefreshBanner() const { return Real(K::timeRefreshBanner); }
float GatewayConfig::TimeRefreshNative() const { return Real(K::timeRefreshNative); }
float GatewayConfig::ammo_multiply() const { return Real(K::ammo_multiply); }
std::string GatewayConfig::versionsGame() const { return Value(K::versionsGame).StringValue(); }

}  // namespace rb
