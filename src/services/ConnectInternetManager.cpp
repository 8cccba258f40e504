/*
 * Decides whether the device is online from a Wi-Fi reading and a host lookup, then tells the
 * waiting callers and the two events. Check and CheckInternet both enter RunCheck, which takes the
 * reading and starts IsOnline; Finish receives the answer on the game thread and serves everyone
 * in waiting_. A negative result starts a timer that calls Check again, so checks repeat until one
 * succeeds. checking_ keeps a single test running, and alive_ drops answers that arrive after
 * destruction.
 */
#include "services/ConnectInternetManager.h"

#include <chrono>

#include "core/Log.h"
#include "engine/net/HostResolver.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "meta/time/TimeService.h"

namespace rb {

const char* WifiStatusName(WifiStatus s) {
  switch (s) {
    case WifiStatus::WIFI_STATE_DISABLING: return "WIFI_STATE_DISABLING";
    case WifiStatus::WIFI_STATE_DISABLED: return "WIFI_STATE_DISABLED";
    case WifiStatus::WIFI_STATE_ENABLING: return "WIFI_STATE_ENABLING";
    case WifiStatus::WIFI_STATE_ENABLED: return "WIFI_STATE_ENABLED";
    case WifiStatus::WIFI_STATE_UNKNOWN: return "WIFI_STATE_UNKNOWN";
  }
  return "WIFI_STATE_UNKNOWN";
}

// The handle is kept so that CheckInternet can cancel this first check when it comes sooner.
void ConnectInternetManager::OnStart() { delayedCheck_ = StartRoutine(DelayedCheck(firstCheckDelay)); }

void ConnectInternetManager::OnDestroyed() { alive_.reset(); }

Routine ConnectInternetManager::DelayedCheck(float seconds) {
  co_await WaitWallSeconds(seconds);
  delayedCheck_ = {};
  Check();
}

int ConnectInternetManager::getAPI_Level() const { return device::ApiLevel(); }

// A reading with an error becomes DISABLED, which Finish does not count against the connection;
// the host lookup then decides alone.
WifiStatus ConnectInternetManager::DeviceWifiAndroidRequest() {
  log::Info("API Level: {}", getAPI_Level());
  device::WifiReading r = wifiQuery ? wifiQuery() : device::WifiReading{device::WifiState::Unknown, "no Wi-Fi service"};
  if (!r.error.empty()) {
    log::Warn("Android request exception: {}", r.error);
    return WifiStatus::WIFI_STATE_DISABLED;  // an unreadable state does not hold the game
  }
  // The cast needs both enumerations to number their states alike.
  return static_cast<WifiStatus>(static_cast<int>(r.state));
}

// Gives ten names from the first source that has any: the hosts set here, the time service, then
// the default addresses. A shorter list wraps round, so A, B, C becomes A B C A B C A B C A.
std::vector<std::string> ConnectInternetManager::HostsToTry() const {
  std::vector<std::string> out;
  if (!hosts.empty()) {
    for (int i = 0; i < 10; ++i) out.push_back(hosts[i % hosts.size()]);
    return out;
  }
  if (TimeService* t = TimeService::gInstance(); t && !t->urls.empty()) {
    for (int i = 0; i < 10; ++i) out.push_back(t->GetHostNameOrAddress(i));
    return out;
  }
  const auto urls = DefaultTimeUrls();
  for (int i = 0; i < 10; ++i) out.push_back(net::HostOfUrl(urls[i % urls.size()]));
  return out;
}

void ConnectInternetManager::IsOnline(std::function<void(bool)> done) {
  // Here the answer is given before IsOnline returns, so a caller must have its own state ready
  // beforehand, as RunCheck does.
  if (offline) {
    if (done) done(false);
    return;
  }
  if (!resolver) resolver = std::make_shared<net::HostResolver>();
  struct HostTest {
    bool online = false;
    bool timedOut = false;
    std::vector<std::string> errors;
  };
  const std::vector<std::string> list = HostsToTry();
  const float budget = hostTestSeconds;
  net::HostResolver* r = resolver.get();  // its destructor joins this job before it goes
  resolver->Run<HostTest>(
      [list, budget, r] {
        HostTest t;
        const auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count(); };
        for (const auto& host : list) {
          // The budget is shared by all hosts, not given to each: with 5 seconds in total and 2
          // spent on the first host, the second gets at most 3.
          const float left = budget - elapsed();
          if (left <= 0) {
            t.timedOut = true;
            break;
          }
          net::ResolveResult res = r->ResolveBlocking(host, left);
          // One resolved name is enough, so the remaining hosts are not tried.
          if (res.ok) {
            t.online = true;
            return t;
          }
          // Failures are collected on the worker and logged in the completion callback, even when
          // a later host answered.
          t.errors.push_back(host + ": " + res.error);
          if (elapsed() > budget) {
            t.timedOut = true;
            break;
          }
        }
        return t;
      },
      [done = std::move(done)](HostTest t) {
        for (const auto& e : t.errors) log::Error("Connection check: {}", e);
        if (t.timedOut) log::Error("Time Out!");
        if (done) done(t.online);
      },
      alive_);
}

void ConnectInternetManager::Check() { RunCheck({}); }

void ConnectInternetManager::CheckInternet(std::function<void()> onConnected, std::function<void()> onDisconnect) {
  StopRoutine(delayedCheck_);  // this check replaces the pending delayed one
  RunCheck({std::move(onConnected), std::move(onDisconnect)});
}

void ConnectInternetManager::RunCheck(Waiter w) {
  // The caller is queued before the test for a running check, so one who arrives halfway is still
  // answered by Finish.
  waiting_.push_back(std::move(w));
  if (checking_) return;  // one host test at a time; its answer serves every caller
  // A waiting recheck timer is stopped because this check does its work; a negative result starts
  // a new one.
  if (isFirst && IsRoutineRunning(tweenRecheck)) StopRoutine(tweenRecheck);
  isFirst = true;
  // Both fields are set before IsOnline, because in offline mode Finish runs inside that call.
  checking_ = true;
  pendingWifi_ = DeviceWifiAndroidRequest();
  std::weak_ptr<int> alive = alive_;
  IsOnline([this, alive](bool o) {
    if (alive.lock()) Finish(pendingWifi_, o);
  });
}

void ConnectInternetManager::Finish(WifiStatus w, bool o) {
  checking_ = false;
  log::Info("wifiStatus: {}   isConnecting: {}", WifiStatusName(w), o ? "True" : "False");
  std::vector<Waiter> callers;
  // The list is emptied before any callback runs. A callback may call CheckInternet again: it
  // joins a fresh list, and checking_ is already false, so a new test can start.
  callers.swap(waiting_);
  // Only DISABLING overrules a successful lookup. DISABLED with a resolved host counts as online,
  // and DISABLING with the same host counts as offline.
  if (w != WifiStatus::WIFI_STATE_DISABLING && o) {
    isOnline = true;
    for (auto& c : callers) {
      if (c.onConnected) c.onConnected();
    }
    onConnectInternet.Invoke();
    return;
  }
  isOnline = false;
  for (auto& c : callers) {
    if (c.onDisconnect) c.onDisconnect();
  }
  onDisconnectInternet.Invoke();
  Recheck(recheckSeconds);
}

void ConnectInternetManager::Recheck(float time) {
  // A timer already running keeps its own delay, and the time passed in is ignored.
  if (tweenRecheck && IsRoutineRunning(tweenRecheck)) {
    log::Warn("Internet is still waiting to recheck!");
    return;
  }
  tweenRecheck = StartRoutine(RecheckAfter(time));
}

// The handle must be cleared before Check, since RunCheck stops the routine tweenRecheck names,
// which would be this one.
Routine ConnectInternetManager::RecheckAfter(float seconds) {
  co_await WaitWallSeconds(seconds);
  tweenRecheck = {};  // this timer is done; the check may start the next one
  Check();
}

void ConnectInternetManager::OnApplicationFocus(bool focus) {
  // Losing focus starts nothing, and neither does gaining it in scene 0.
  if (focus && world().scenes().activeSceneIndex() != 0) Check();
}

}  // namespace rb
