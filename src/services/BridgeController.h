// The one door between the game and the advertising and analytics services: the loading
// scene's single instance, kept for the whole run. It owns one part for each job, wires
// them to the platform (the advertising adapter, the analytics manager, the game clock,
// the touches) and runs their timers:
//
//   config       the remote-configuration values the policies read      GatewayConfig.h
//   pacing       interstitials and rewarded videos by placement, their
//                gates, the idle interstitial, the welcome-back one      AdPacing.h
//   banner       the banner                                              BannerAds.h
//   versionGate  the allowed-version gate                                VersionGate.h
//   country      the player's country                                    CountryLookup.h
//   events       the analytics events the game sends                     AnalyticsEvents.h
//   community    rating, sharing, community and store pages              CommunityLinks.h
//   native       the native advertisement panel the screens ask for      NativeAdPanel.h
//
// A caller reaches the part it needs: BridgeController::gInstance()->pacing.ShowRewarded(...).
#pragma once

#include <memory>

#include "engine/scene/Object.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/World.h"
#include "services/AdPacing.h"
#include "services/AdsAdapter.h"
#include "services/AnalyticsEvents.h"
#include "services/BannerAds.h"
#include "services/CommunityLinks.h"
#include "services/CountryLookup.h"
#include "services/GatewayConfig.h"
#include "services/GatewayHooks.h"
#include "services/NativeAdPanel.h"
#include "services/VersionGate.h"

namespace rb {

class AnalyticsManager;

class BridgeController : public Singleton<BridgeController> {
  // Made first: the parts below keep references to it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  GatewayHooks hooks_;

 public:
  BridgeController();

  Ref<AnalyticsManager> analytics;            // else found on this object or its children
  std::shared_ptr<AdsAdapter> AdsMediation;   // the adapter every advertising call goes to
  Template preUIConnectionError;              // the connection-error screen (built-in one if empty)
  bool IsLoadGameSuccess = false;             // set by scene loading: starts the pacing timers
  bool IsCheckFirebase = false;               // the analytics platform's readiness check has passed
  bool AllowAnalyticCollection = false;       // mirrors the analytics collection switch
  // No network on purpose (--offline): the connection-error screen is not made.
  bool offlineMode = false;

  GatewayConfig config;
  AdPacing pacing{config, hooks_};
  BannerAds banner{config, hooks_};
  VersionGate versionGate{config};
  CountryLookup country{alive_};
  AnalyticsEvents events{[this] { return Analytics(); }};
  CommunityLinks community;
  NativeAdPanel native;

  // After the first handled remote-configuration fetch: initialises the advertising
  // adapter (once), makes the connection-error screen when a connection is required, and
  // applies the allowed-version gate.
  void Setup();
  // The platform's notice that the game went to the background (true) or came back.
  void OnApplicationPause(bool pause);
  // The connectivity checker exists and reports online.
  bool HasInternet() const;
  // The level played has reached the one from which a connection is required.
  bool CheckLevelInternetRequire() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  AnalyticsManager* Analytics();
  AdsAdapter* Ads() const { return AdsMediation.get(); }
  void OnAdsInitialized();

  bool adsInitStarted_ = false;
  bool connectionScreenMade_ = false;
};

}  // namespace rb
