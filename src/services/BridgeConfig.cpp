// The gateway's typed remote-configuration getters: each reads its key as written through
// the client's conversions (whole numbers cut to 32 bits, reals to single precision).
#include "services/BridgeController.h"
#include "services/ConstRemoteConfig.h"
#include "services/RemoteConfig.h"

namespace rb {

namespace {
// The client is looked up on every call and nothing is kept here, so a getter can answer
// differently once the client's values change. With no client, a default-made ConfigValue goes
// through the same conversions, so the getters need no null check of their own.
ConfigValue Value(const char* key) {
  RemoteConfig* rc = RemoteConfig::gInstance();
  return rc ? rc->GetValue(key) : ConfigValue{};
}
bool Bool(const char* key) { return Value(key).BooleanValue(); }
// Only the low 32 bits are kept: 4294967297 becomes 1.
int Int(const char* key) { return static_cast<int32_t>(Value(key).LongValue()); }
// Single precision holds about seven digits: 16777217 becomes 16777216.
float Real(const char* key) { return static_cast<float>(Value(key).DoubleValue()); }
}  // namespace

namespace K = ConstRemoteConfig;

// The getters from here on add no range check or fallback, so callers get the converted value as
// it is, zero and negative numbers included.
bool BridgeController::IsShowAdsPlay() const { return Bool(K::showAdsPlay); }
bool BridgeController::FirstTime() const { return Bool(K::firstTime); }
bool BridgeController::CanShowInterIngame() const { return Bool(K::allowShowInterIngame); }
bool BridgeController::CanShowAOA() const { return Bool(K::allowShowAOA); }
bool BridgeController::FirstAOAIsInter() const { return Bool(K::firstAOAIsInter); }
bool BridgeController::CanShowBanner() const { return Bool(K::allowShowBanner); }
bool BridgeController::AllowBannerAdaptive() const { return Bool(K::allowBannerAdaptive); }
bool BridgeController::CanShowNativeAds() const { return Bool(K::allowShowNative); }
bool BridgeController::InternetRequire() const { return Bool(K::internetRequire); }
int BridgeController::LevelAllowInter() const { return Int(K::allowInterByLevel); }
int BridgeController::SessionAllowInter() const { return Int(K::allowInterBySession); }
int BridgeController::TotalLevelPlayToShowInter() const { return Int(K::countPlayToShowInter); }
int BridgeController::CountShowAOA() const { return Int(K::countShowAOA); }
int BridgeController::LevelCheckInternet() const { return Int(K::levelCheckInternet); }
int BridgeController::rate_game_earn_coin() const { return Int(K::rate_game_earn_coin); }
float BridgeController::TimeInterstitial() const { return Real(K::timeInterstitial); }
float BridgeController::TimeInterstitialSpam() const { return Real(K::timeInterstitialSpam); }
float BridgeController::TimeShowInterIngame() const { return Real(K::timeShowInterIngame); }
float BridgeController::TimeRefreshBanner() const { return Real(K::timeRefreshBanner); }
float BridgeController::TimeRefreshNative() const { return Real(K::timeRefreshNative); }
float BridgeController::ammo_multiply() const { return Real(K::ammo_multiply); }
// The text is returned whole; splitting or comparing it is left to the caller.
std::string BridgeController::versionsGame() const { return Value(K::versionsGame).StringValue(); }

}  // namespace rb
