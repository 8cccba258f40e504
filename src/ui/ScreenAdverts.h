// The advertising and analytics calls of the spending screens, through the gateway.
#pragma once

#include <functional>
#include <string>

namespace rb::screens {

// A rewarded video for the placement: `onRewarded` runs only when it was watched to the end.
// Without a gateway (a screen on its own) there is no video and nothing runs.
void ShowRewarded(const std::string& placement, std::function<void()> onRewarded);
// An analytics event without parameters; nothing without a gateway.
void LogEvent(const std::string& name);

}  // namespace rb::screens
