// Whether the device is online: the operating system's Wi-Fi state plus host-name lookups of
// the time service's endpoints, done on a worker thread so the frame loop never waits. It
// announces every result and, while offline, checks again on its own every 15 seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"

namespace rb {

namespace net {
class HostResolver;
}

enum class WifiStatus {
  WIFI_STATE_DISABLING = 0,
  WIFI_STATE_DISABLED = 1,
  WIFI_STATE_ENABLING = 2,
  WIFI_STATE_ENABLED = 3,
  WIFI_STATE_UNKNOWN = 4,
};
const char* WifiStatusName(WifiStatus s);

class ConnectInternetManager : public Singleton<ConnectInternetManager> {
 public:
  ConnectInternetManager() { dontDestroyOnLoad = true; }  // lives on across scenes

  bool isFirst = false;   // a check has run before
  bool isOnline = false;  // the last check's result
  Event<> onConnectInternet;
  Event<> onDisconnectInternet;
  RoutineHandle tweenRecheck;

  // The operating system's Wi-Fi reading (tests script it).
  std::function<device::WifiReading()> wifiQuery = device::QueryWifiState;
  // Host lookups; the system resolver unless set.
  std::shared_ptr<net::HostResolver> resolver;
  // The hosts tried in turn (each twice); the time service's endpoints unless set.
  std::vector<std::string> hosts;
  bool offline = false;        // no network on purpose: every check reports offline at once
  float hostTestSeconds = 5;  // the host test gives up after this much real time
  // Seconds of the device's steady clock, however fast the frames run.
  float recheckSeconds = 15;
  float firstCheckDelay = 1;

  void Check();
  void Recheck(float time);
  void CheckInternet(std::function<void()> onConnected, std::function<void()> onDisconnect);
  // The host test; `done` gets the answer on the game thread.
  void IsOnline(std::function<void(bool)> done);
  WifiStatus DeviceWifiAndroidRequest();
  int getAPI_Level() const;
  // From the platform: the game window gained (true) or lost focus.
  void OnApplicationFocus(bool focus);
  // A host test is running.
  bool checking() const { return checking_; }

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  struct Waiter {
    std::function<void()> onConnected, onDisconnect;
  };
  void RunCheck(Waiter w);
  void Finish(WifiStatus w, bool online);
  std::vector<std::string> HostsToTry() const;
  Routine DelayedCheck(float seconds);
  Routine RecheckAfter(float seconds);

  RoutineHandle delayedCheck_;
  bool checking_ = false;
  WifiStatus pendingWifi_ = WifiStatus::WIFI_STATE_UNKNOWN;
  std::vector<Waiter> waiting_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rb
