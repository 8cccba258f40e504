/*
 * Holds the version text and build day in function-local statics, keeps a device identifier in the
 * preference store and answers network questions from the interface list. The version and build
 * day getters return references to those slots, so a later set call changes what a holder of the
 * reference sees. Reachability compares the Wi-Fi reading with Enabled, so a failed reading, which
 * leaves the state Unknown, counts as unreachable.
 */
#include "engine/device/DeviceInfo.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cerrno>
#include <cstdlib>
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

namespace {
// The compiler's "Mmm dd yyyy" (the day padded with a space).
DateTime CompileDay() {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* text = __DATE__;
  int month = 1;
  for (int m = 0; m < 12; ++m) {
    if (std::strncmp(text, kMonths[m], 3) == 0) month = m + 1;
  }
  // For "Jan  5 2025" the day field starts at offset 4, where atoi skips the padding space and
  // yields 5; the year starts at offset 7.
  const int day = std::atoi(text + 4);
  const int year = std::atoi(text + 7);
  return DateTime::FromCivil(year, month, day).value_or(DateTime::Civil(2025, 1, 1));
}
DateTime& BuildDaySlot() {
  static DateTime d = CompileDay();
  return d;
}
}  // namespace

const DateTime& BuildDay() { return BuildDaySlot(); }
void SetBuildDay(DateTime day) { BuildDaySlot() = day; }

std::string DeviceUniqueIdentifier() {
  PersistentStore& store = PersistentStore::Current();
  std::string id = store.GetString(kIdKey);
  // Four 32-bit draws of eight zero-padded hex digits make 32 characters; stored text of another
  // length is replaced by a new identifier.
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
