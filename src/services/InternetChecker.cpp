#include "services/InternetChecker.h"

#include "engine/device/DeviceInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/BridgeController.h"

namespace rb {

bool InternetChecker::OnRegister() {
  InternetChecker* cur = instance_.Get();
  if (cur && cur != this) {
    world().Destroy(&gameObject());
    return false;
  }
  instance_ = this;
  gameObject().DontDestroyOnLoad();
  return true;
}

void InternetChecker::OnStart() {
  BridgeController* g = BridgeController::instance();
  if (g && g->InternetRequire()) {
    checkDelay = 5;
    checkTime = world().time().time() + 5;
  } else {
    gameObject().SetActive(false);
  }
}

void InternetChecker::OnFrame() {
  const double now = world().time().time();
  if (now < checkTime) return;
  checkTime = now + checkDelay;
  const bool reachable = isReachable ? isReachable() : device::IsNetworkReachable();
  if (panel) panel->SetActive(!reachable);
}

}  // namespace rb
