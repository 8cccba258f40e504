/*
 * Writes each request into calls and keeps the caller's callbacks until a test ends the
 * advertisement. Showing a full-screen one sets showing_, which makes the availability checks
 * answer no; the Close and Fail methods clear it and run what was kept. Interstitial and app-open
 * ads share closed_, so CloseInterstitial also ends an app-open one.
 */
#include "services/ScriptedAdsAdapter.h"

namespace rb {

void ScriptedAdsAdapter::Initialize(Callback onInitialized) {
  calls.push_back("init");
  initialized = true;
  if (onInitialized) onInitialized();
}

void ScriptedAdsAdapter::Prepare(bool appOpenAllowed, bool bannerAllowed) {
  calls.push_back(std::string("prepare:") + (appOpenAllowed ? "aoa" : "-") + "," + (bannerAllowed ? "banner" : "-"));
}

void ScriptedAdsAdapter::ShowInterstitial(const std::string& placement, Callback onClosed, Callback onDone, bool) {
  calls.push_back("inter:" + placement);
  closed_ = std::move(onClosed);
  done_ = std::move(onDone);
  showing_ = true;
  if (setSkipAppOpen) setSkipAppOpen(true);
}

void ScriptedAdsAdapter::CloseInterstitial() {
  showing_ = false;
  if (setSkipAppOpen) setSkipAppOpen(false);
  // Both callbacks are taken out before either runs, since one may show another advertisement and
  // refill the members.
  Callback d = std::move(done_), c = std::move(closed_);
  if (d) d();
  if (c) c();
}

void ScriptedAdsAdapter::FailInterstitial() {
  showing_ = false;
  if (setSkipAppOpen) setSkipAppOpen(false);
  done_ = nullptr;
  Callback c = std::move(closed_);
  if (c) c();
}

void ScriptedAdsAdapter::ShowRewarded(const std::string& placement, Callback onRewarded, Callback onFailed) {
  calls.push_back("rewarded:" + placement);
  rewarded_ = std::move(onRewarded);
  failed_ = std::move(onFailed);
  showing_ = true;
}

// The reward callback stays in place and the video stays on screen until CloseRewarded.
void ScriptedAdsAdapter::EarnReward() {
  if (rewarded_) rewarded_();
}

void ScriptedAdsAdapter::CloseRewarded() {
  showing_ = false;
  rewarded_ = nullptr;
  // This runs on closing even after EarnReward, so the caller has to tell the two endings apart.
  Callback f = std::move(failed_);
  if (f) f();
}

void ScriptedAdsAdapter::ShowAppOpen(const std::string& placement, Callback onClosed) {
  calls.push_back("aoa:" + placement);
  closed_ = std::move(onClosed);
  showing_ = true;
}

void ScriptedAdsAdapter::ShowBanner(bool isTop, bool adaptive) {
  calls.push_back(std::string("banner:") + (isTop ? "top" : "bottom") + "," + (adaptive ? "adaptive" : "standard"));
  bannerShowing = true;
  bannerTop = isTop;
  bannerAdaptive = adaptive;
}

void ScriptedAdsAdapter::HideBanner() {
  calls.push_back("hide-banner");
  bannerShowing = false;
}

}  // namespace rb
