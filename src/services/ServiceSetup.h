// Start-up and shut-down of the long-lived outside services: the advertising-and-analytics
// gateway with its analytics, remote configuration, the time service and the reminders,
// all created as objects that survive scene changes (what the loading scene holds). The
// connectivity checker follows when the time service has started.
//
// The services hook themselves to the platform: they drain the network answers every
// frame and follow the window's minimise / focus notices from Services::Get().input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace rb {

class World;
class GameObject;
class BridgeController;
class AnalyticsManager;
class RemoteConfig;
class TimeService;
class NotificationManager;
class ConnectInternetManager;
class DesktopAnalyticsPlatform;
class DesktopRemoteConfigClient;
class DesktopNotificationPlatform;
class PromoCardAdapter;
namespace net {
class HttpClient;
class HostResolver;
}

struct ServiceOptions {
  std::string dataDir;                 // analytics/, remote_config.json, notifications.json go here
  std::vector<std::string> timeUrls;   // --time-urls; empty: the built-in five
  std::string analyticsUrl;            // RAGBRAWL_ANALYTICS_URL: batches are POSTed here
  std::string remoteConfigUrl;         // RAGBRAWL_REMOTE_CONFIG_URL: a JSON object of keys and values
  std::string geoUrl = "https://ipwho.is";  // RAGBRAWL_GEO_URL: the country check
  std::string adsFill = "fill";        // RAGBRAWL_ADS: fill, nofill or fail
  bool offline = false;                // no network at all: no requests, no connection-error screen
  bool headless = false;               // promotion cards close themselves (nobody taps)
  // A window that asks the player's consent before any usage statistics are sent: with no
  // answer in the profile yet, the uploads wait for it (AnalyticsConsent.h).
  bool askConsent = false;
  bool testNotifications = false;      // the short test reminders
  float remoteConfigPollSeconds = 60;

  // The options with the RAGBRAWL_* variables read in (RAGBRAWL_TIME_URLS too, when no
  // time URLs were given on the command line).
  static ServiceOptions FromEnvironment(std::string dataDir, std::vector<std::string> timeUrls = {});
};

struct ServiceHandles {
  GameObject* root = nullptr;  // the gateway's object
  BridgeController* gateway = nullptr;
  AnalyticsManager* analytics = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  TimeService* time = nullptr;
  NotificationManager* notifications = nullptr;
  std::shared_ptr<net::HttpClient> http;
  std::shared_ptr<net::HostResolver> resolver;
  std::shared_ptr<DesktopAnalyticsPlatform> analyticsPlatform;
  std::shared_ptr<DesktopRemoteConfigClient> configClient;
  std::shared_ptr<PromoCardAdapter> ads;
  std::shared_ptr<DesktopNotificationPlatform> notificationPlatform;
  // Shared by every copy of the handles, so a shut-down is done once.
  std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
  bool IsShutDown() const { return stopped && *stopped; }
};

// Creates the service objects in `world` (persistent across scenes). Call once, at start.
ServiceHandles StartServices(World& world, const ServiceOptions& options);
// Flushes what must reach the disk and joins every worker thread; idempotent. The objects
// stay in the world (they are destroyed with it).
void ShutdownServices(ServiceHandles& handles);

// The watchdog that shows a no-internet notice while the device has no network route at
// all; switches itself off unless the game requires a connection.
GameObject& AddInternetChecker(World& world);

// Per-frame upkeep of the services (a component on the gateway's object): drains the
// network answers to the game thread and forwards the window's minimise and focus notices.
//
// The time service and the reminders count the game as away while its window is
// minimised or has lost the focus, and hear of it once per stay away (minimising a window
// takes its focus too). The gateway hears only of minimising (its welcome-back
// advertisement is not for every switch to another window), the connectivity check only
// of the focus.
class ServiceHost : public Component {
 public:
  ServiceHandles* handles = nullptr;  // owned here
  std::unique_ptr<ServiceHandles> owned;

  // Minimised or sent to the background (true), restored (false).
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focused);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void TellAway(bool away);
  void FollowAway();

  uint64_t minimizedId_ = 0, focusId_ = 0;
  bool subscribed_ = false;
  bool minimized_ = false, unfocused_ = false, away_ = false;
};

}  // namespace rb
