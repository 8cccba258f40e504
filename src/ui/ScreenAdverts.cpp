/*
 * Looks the gateway up afresh on each call and hands videos to its pacing part and event names to
 * its events part.
 */
#include "ui/ScreenAdverts.h"

#include "services/BridgeController.h"

namespace rb::screens {

void ShowRewarded(const std::string& placement, std::function<void()> onRewarded) {
  if (BridgeController* b = BridgeController::gInstance()) b->pacing.ShowRewarded(placement, std::move(onRewarded));
}

void LogEvent(const std::string& name) {
  if (BridgeController* b = BridgeController::gInstance()) b->events.LogEvent(name);
}

}  // namespace rb::screens
