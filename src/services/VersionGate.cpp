/*
 * Compares the app's version with the configured list and sets the flag, the interface block and
 * the notice from that one result, so a later list that includes the version lifts all three.
 */
#include "services/VersionGate.h"

#include "core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/World.h"
#include "services/GameFacts.h"
#include "services/UpdateGameNotice.h"

namespace rb {

namespace {
// Whether `version` is one of the pieces of `list` split at "-".
bool Listed(const std::string& list, const std::string& version) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('-', start);
    if (end == std::string::npos) end = list.size();
    // Whole pieces must match: in "1.2-1.3" the version "1.2" fits the first piece, while "1.20"
    // differs in length and fits none.
    if (end - start == version.size() && list.compare(start, end - start, version) == 0) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

void VersionGate::CheckVersion(World& world) {
  const std::string list = config_.versionsGame();
  if (list.find_first_not_of(" \t\r\n") == std::string::npos) return;
  const bool allowed = Listed(list, device::AppVersion());
  // Built once and reused by later checks; it starts hidden until the result below decides.
  if (!objUpdateGame) {
    GameObject& notice = world.CreateObject("Update Game");
    notice.AddComponent<UpdateGameNotice>();
    notice.DontDestroyOnLoad();
    notice.SetActive(false);
    objUpdateGame = &notice;
  }
  blockedByVersion = !allowed;
  GameFacts::Get().SetUiInputBlocked(!allowed);
  objUpdateGame->SetActive(!allowed);
  if (!allowed) log::Warn("[QX] Version {} is not among \"{}\": the update notice is shown", device::AppVersion(), list);
}

}  // namespace rb
