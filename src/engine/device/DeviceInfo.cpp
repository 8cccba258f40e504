#include "engine/device/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <fmt/format.h>

#include "core/Log.h"
#include "engine/store/PersistentStore.h"

namespace rb::device {

namespace {
constexpr const char* kIdKey = "DeviceUniqueIdentifier";
std::string& Version() {
  static std::string v = "0.1.0";
  return v;
}
}  // namespace

const std::string& AppVersion() { return Version(); }
void SetAppVersion(std::string version) { Version() = std::move(version); }

std::string DeviceUniqueIdentifier() {
  PersistentStore& store = PersistentStore::Current();
  std::string id = store.GetString(kIdKey);
  if (id.size() == 32) return id;
  std::random_device rd;
  id.clear();
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", static_cast<uint32_t>(rd()));
  store.SetString(kIdKey, id);
  return id;
}

int ApiLevel() { return 0; }

WifiReading QueryWifiState() {
  WifiReading r;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    r.error = std::strerror(errno);
    return r;
  }
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
    up = true;
    break;
  }
  freeifaddrs(list);
  r.state = up ? WifiState::Enabled : WifiState::Disabled;
  return r;
}

bool IsNetworkReachable() { return QueryWifiState().state == WifiState::Enabled; }

void Haptic(HapticPulse pulse) { log::Debug("haptic: {}", pulse == HapticPulse::Pop ? "pop" : "peek"); }

}  // namespace rb::device
