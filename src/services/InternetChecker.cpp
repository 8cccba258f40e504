/*
 * Polls reachability on the game clock and sets a panel to match, provided the configuration asked
 * for it when the object started.
 */
#include "services/InternetChecker.h"

#include "engine/device/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/BridgeController.h"

namespace rb {

void InternetChecker::OnStart() {
  BridgeController* g = BridgeController::gInstance();
  if (g && g->config.InternetRequire()) {
    checkDelay = 5;
    checkTime = world().time().time() + 5;
  } else {
    gameObject().SetActive(false);
  }
}

void InternetChecker::OnFrame() {
  const double now = world().time().time();
  if (now < checkTime) return;
  // Counted from now, so a long frame leads to one check, not a burst.
  checkTime = now + checkDelay;
  const bool reachable = isReachable ? isReachable() : device::IsNetworkReachable();
  if (panel) panel->SetActive(!reachable);
}

}  // namespace rb
