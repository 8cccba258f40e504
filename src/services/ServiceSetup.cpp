/*
 * Builds the game's services at start, wires them to each other and takes them down at the end.
 * StartServices first makes one HTTP client and one host resolver, which the later services share,
 * then creates the components and leaves a ServiceHost on the gateway's object as owner of the
 * handles. Each frame that host runs the answers queued for the main thread, and it passes window
 * changes on to the services. When it is destroyed it calls ShutdownServices, which saves the
 * analytics queue before stopping the network.
 */
#include "services/ServiceSetup.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <filesystem>

#include "core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/net/HostResolver.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/notifications/NotificationManager.h"
#include "meta/time/TimeService.h"
#include "progression/StoredNumbers.h"
#include "progression/WeaponProperty.h"
#include "services/AnalyticsConsent.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeController.h"
#include "services/ConnectInternetManager.h"
#include "services/ConstRemoteConfig.h"
#include "services/DesktopAnalyticsPlatform.h"
#include "services/DesktopRemoteConfigClient.h"
#include "services/InternetChecker.h"
#include "services/NoticePanel.h"
#include "services/PromoCardAdapter.h"
#include "services/RemoteConfig.h"

namespace rb {

namespace fs = std::filesystem;

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one both come back as empty text; building a string from a null
  // pointer would be undefined.
  return v ? std::string(v) : std::string();
}
}  // namespace

ServiceOptions ServiceOptions::FromEnvironment(std::string dataDir, std::vector<std::string> timeUrls) {
  ServiceOptions o;
  o.dataDir = std::move(dataDir);
  o.timeUrls = std::move(timeUrls);
  // Addresses passed in by the caller win over the environment. The geo address and ad fill below
  // are replaced only by non-empty text, so their preset values otherwise stay.
  if (o.timeUrls.empty()) o.timeUrls = SplitTimeUrls(Env("RAGBRAWL_TIME_URLS"));
  o.analyticsUrl = Env("RAGBRAWL_ANALYTICS_URL");
  o.remoteConfigUrl = Env("RAGBRAWL_REMOTE_CONFIG_URL");
  if (std::string g = Env("RAGBRAWL_GEO_URL"); !g.empty()) o.geoUrl = g;
  if (std::string a = Env("RAGBRAWL_ADS"); !a.empty()) o.adsFill = a;
  return o;
}

namespace {

void MakeConnectivityChecker(World& world, ServiceHandles& h, bool offline) {
  // Keeps a second call from creating another checker.
  if (ConnectInternetManager::gInstance()) return;
  BuildScope scope(world);
  GameObject& go = world.CreateObject("Connect Internet Manager");
  auto& m = go.AddComponent<ConnectInternetManager>();
  m.resolver = h.resolver;
  m.offline = offline;
}

// The weapons' ammunition multiplier as the remote configuration gives it: a value it
// fetched (this run or an earlier one it kept), never the empty 0 it reads before any
// fetch. Nothing while it has none, or when the value lies outside its range (the weapons then keep
// the one remembered in the profile).
std::optional<float> RemoteAmmoMultiply() {
  // Both are looked up on each call, because the weapons keep this function and may call it when
  // either object is absent.
  RemoteConfig* rc = RemoteConfig::gInstance();
  BridgeController* g = BridgeController::gInstance();
  if (!rc || !g) return std::nullopt;
  // Read only for its source; the number itself comes from the gateway's config below.
  const ConfigValue v = rc->GetValue(ConstRemoteConfig::ammo_multiply);
  if (v.source != ValueSource::RemoteValue) return std::nullopt;
  // Out of range (0, NaN, 1e30) it is refused and the remembered multiplier stays.
  if (auto m = stored::Accept(stored::kAmmoMultiplyFetched, g->config.ammo_multiply())) return static_cast<float>(*m);
  return std::nullopt;
}

}  // namespace

ServiceHandles StartServices(World& world, const ServiceOptions& options) {
  // On the heap because a lambda below keeps a pointer to the handles. Passing ownership to the
  // host later leaves their address unchanged, where a local object would be gone after the
  // return.
  auto handles = std::make_unique<ServiceHandles>();
  ServiceHandles& h = *handles;
  const bool net = !options.offline;
  h.http = std::make_shared<net::HttpClient>();
  h.resolver = std::make_shared<net::HostResolver>();

  DesktopAnalyticsOptions ao;
  ao.dataDir = options.dataDir;
  // Being offline is passed on as an empty address, here and for remote configuration and the
  // country lookup; the HTTP client is created either way.
  ao.uploadUrl = net ? options.analyticsUrl : "";
  ao.deviceId = device::DeviceUniqueIdentifier();
  ao.http = h.http;
  h.analyticsPlatform = std::make_shared<DesktopAnalyticsPlatform>(ao);
  // Applied before the analytics manager below receives this platform.
  consent::ApplyAtStart(*h.analyticsPlatform, options.askConsent);

  DesktopRemoteConfigClient::Options co;
  co.url = net ? options.remoteConfigUrl : "";
  co.storagePath = (fs::path(options.dataDir) / "remote_config.json").string();
  co.http = h.http;
  h.configClient = std::make_shared<DesktopRemoteConfigClient>(co);
  h.configClient->pollSeconds = options.remoteConfigPollSeconds;

  h.ads = std::make_shared<PromoCardAdapter>(ParsePromoFill(options.adsFill));
  h.ads->autoClose = options.headless;

  BuildScope scope(world);
  // The gateway and its analytics.
  GameObject& root = world.CreateObject("Bridge Controller");
  root.DontDestroyOnLoad();
  h.root = &root;
  // A child of the root, which is the object marked to survive scene loads.
  GameObject& analyticsObject = world.CreateObject("Analytics Manager", &root.transform());
  h.analytics = &analyticsObject.AddComponent<AnalyticsManager>();
  h.analytics->platform = h.analyticsPlatform;  // the gateway wires the rest when it is created
  h.gateway = &root.AddComponent<BridgeController>();
  h.gateway->analytics = h.analytics;
  h.gateway->AdsMediation = h.ads;
  h.gateway->country.http = h.http;
  h.gateway->country.geoUrl = net ? options.geoUrl : "";
  h.gateway->offlineMode = options.offline;
  root.AddComponent<PromoCardView>().adapter = h.ads;

  // Remote configuration.
  GameObject& rcObject = world.CreateObject("Remote Config");
  rcObject.DontDestroyOnLoad();
  h.remoteConfig = &rcObject.AddComponent<RemoteConfig>();
  h.remoteConfig->Remote_Config = h.configClient;
  // Hands over the function, not a value, so a multiplier fetched later is picked up when the
  // weapons ask. ShutdownServices takes it back.
  WeaponProperty::SetRemoteAmmoMultiplySource(RemoteAmmoMultiply);

  // The time service; it brings up the connectivity checker when its start is done.
  GameObject& timeObject = world.CreateObject("My Time");
  timeObject.DontDestroyOnLoad();
  h.time = &timeObject.AddComponent<TimeService>();
  h.time->http = h.http;
  h.time->isAllowGetTimeOnline = net;
  if (!options.timeUrls.empty()) h.time->urls = options.timeUrls;
  // These links look the gateway up when called instead of capturing it, so they answer false or
  // do nothing when there is none.
  h.time->links.isAnalyticsReady = [] {
    BridgeController* g = BridgeController::gInstance();
    return g && g->IsCheckFirebase;
  };
  h.time->links.setPropertyRetentionDay = [](const std::string& v) {
    if (BridgeController* g = BridgeController::gInstance()) g->events.SetPropertyRetentionDay(v);
  };
  // The link may run after this function has returned, so it captures pointers to the world and
  // the heap-held handles, and a copy of the offline flag instead of the options reference.
  World* w = &world;
  ServiceHandles* hp = &h;
  const bool offline = options.offline;
  h.time->links.ensureConnectivityChecker = [w, hp, offline] { MakeConnectivityChecker(*w, *hp, offline); };

  // Reminders.
  h.notificationPlatform =
      std::make_shared<DesktopNotificationPlatform>((fs::path(options.dataDir) / "notifications.json").string());
  GameObject& notiObject = world.CreateObject("Notification Manager");
  notiObject.DontDestroyOnLoad();
  h.notifications = &notiObject.AddComponent<NotificationManager>();
  h.notifications->manager = h.notificationPlatform;
  h.notifications->testNoti = options.testNotifications;
  h.notifications->LoadTexts();

  ServiceHost& host = root.AddComponent<ServiceHost>();
  // The host owns the original that the link above points to; the caller gets a copy that shares
  // the same service objects.
  ServiceHandles copy = h;
  host.owned = std::move(handles);
  host.handles = host.owned.get();
  log::Info("[QX] Services started (data in {}{})", options.dataDir, options.offline ? ", offline" : "");
  return copy;
}

void ShutdownServices(ServiceHandles& h) {
  // Makes a repeated call do nothing, for instance when the host is destroyed after an explicit
  // shutdown through the same handles.
  if (!h.stopped || *h.stopped) return;
  *h.stopped = true;
  WeaponProperty::SetRemoteAmmoMultiplySource({});  // the weapons keep the remembered multiplier
  // The queue is written on every change; this only covers a store that was swapped since.
  if (AnalyticsManager* a = h.analytics; a && BridgeController::gInstance() && !a->eventQueue.empty()) a->SaveQueue();
  if (h.analyticsPlatform) h.analyticsPlatform->Shutdown();
  if (h.http) h.http->Shutdown();
  if (h.resolver) h.resolver->Shutdown();
  // Done after both shutdowns, so answers queued up to that point are dropped as well.
  net::MainThread().Clear();  // answers for objects that are going away
  log::Info("[QX] Services shut down");
}

GameObject& AddInternetChecker(World& world) {
  BuildScope scope(world);
  GameObject& go = world.CreateObject("Internet Checker");
  go.DontDestroyOnLoad();
  GameObject& panel = world.CreateObject("No Internet Notice", &go.transform());
  auto& notice = panel.AddComponent<NoticePanel>();
  notice.noInternetObj = true;
  notice.checkInternet = true;
  // The notice starts hidden and is then handed to the checker.
  panel.SetActive(false);
  go.AddComponent<InternetChecker>().panel = &panel;
  return go;
}

// ---- per-frame upkeep ----

void ServiceHost::OnStart() {
  // Phones tell a starting game once that it is in front; the time service counts on it.
  TellAway(false);
  // TellAway leaves the gateway out because the gateway follows minimising alone, not focus.
  if (BridgeController* g = BridgeController::gInstance()) g->OnApplicationPause(false);
  if (Input* in = Services::Get().input) {
    // The ids are kept because these handlers hold this and have to be removed in OnDestroyed.
    minimizedId_ = in->onMinimizedChanged.Add([this](bool m) { OnApplicationPause(m); });
    focusId_ = in->onFocusChanged.Add([this](bool f) { OnApplicationFocus(f); });
    subscribed_ = true;
  }
}

void ServiceHost::OnFrame() { net::PumpMainThread(); }

void ServiceHost::TellAway(bool away) {
  if (TimeService* t = TimeService::gInstance()) t->OnApplicationPause(away);
  if (NotificationManager* n = NotificationManager::gInstance()) n->OnApplicationPause(away);
}

void ServiceHost::FollowAway() {
  // Minimising usually costs focus too, so the two are merged and only a change is passed on.
  // Losing focus tells the services once, minimising after that tells them nothing, and they hear
  // of the return only when the window is both restored and focused.
  const bool away = minimized_ || unfocused_;
  if (away == away_) return;
  away_ = away;
  TellAway(away);
}

void ServiceHost::OnApplicationPause(bool paused) {
  minimized_ = paused;
  FollowAway();
  // Sent on every minimise or restore, even when the merged state did not change.
  if (BridgeController* g = BridgeController::gInstance()) g->OnApplicationPause(paused);
}

void ServiceHost::OnApplicationFocus(bool focused) {
  unfocused_ = !focused;
  FollowAway();
  if (ConnectInternetManager* c = ConnectInternetManager::gInstance()) c->OnApplicationFocus(focused);
}

void ServiceHost::OnDestroyed() {
  // The handlers go first so no window event reaches a destroyed host. The input is looked up
  // again because it may already be gone.
  if (subscribed_) {
    if (Input* in = Services::Get().input) {
      in->onMinimizedChanged.Remove(minimizedId_);
      in->onFocusChanged.Remove(focusId_);
    }
  }
  if (handles) ShutdownServices(*handles);
}

}  // namespace rb
