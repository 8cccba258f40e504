/*
 * Passes messages on to the general log behind one stored switch, read again for each message, so
 * a flip counts from the next line on.
 */
#include "services/GatewayLog.h"

#include "core/Log.h"
#include "engine/store/PersistentStore.h"
#include "services/GameFacts.h"

namespace rb::gatewaylog {

namespace {
constexpr const char* kSwitchKey = "IsDeviceTest";
// A forced line skips the store. Any stored value but 1 silences the rest.
bool Verbose(bool always) { return always || PersistentStore::Current().GetInt(kSwitchKey, 1) == 1; }
}  // namespace

void Debug_Log(const std::string& text, bool alwaysShowLog) {
  if (Verbose(alwaysShowLog)) log::Info("[QX] {}", text);
}
void Debug_LogWarning(const std::string& text, bool alwaysShowLog) {
  if (Verbose(alwaysShowLog)) log::Warn("[QX] {}", text);
}
void Debug_LogError(const std::string& text, bool alwaysShowLog) {
  if (Verbose(alwaysShowLog)) log::Error("[QX] {}", text);
}

void ChangeTestMode() {
  PersistentStore& store = PersistentStore::Current();
  // 1 or a missing key becomes 0; anything else, such as 0 or 7, becomes 1.
  const int on = store.GetInt(kSwitchKey, 1) == 1 ? 0 : 1;
  store.SetInt(kSwitchKey, on);
  GameFacts::Get().ShowFrameRate(on == 1);
}

}  // namespace rb::gatewaylog
