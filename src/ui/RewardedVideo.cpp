#include "ui/RewardedVideo.h"

#include <memory>

#include "core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "services/BridgeController.h"
#include "services/GameFacts.h"

namespace rb::rewarded {

namespace {
// The gateway pays a few frames after the video was earned, and the video may close in
// between: a close is heard only after the frames a reward could still take.
constexpr int kRewardFrames = 4;

Routine AfterFrames(int frames, std::function<void()> then) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  then();
}
}  // namespace

void Show(Request r) {
  BridgeController* gateway = BridgeController::gInstance();
  if (!gateway) {
    log::Warn("No advertising gateway: the video for {} cannot be shown", r.placement);
    if (r.onClosed) r.onClosed();
    return;
  }
  if (!gateway->pacing.IsRewardReady()) GameFacts::Get().ShowToast("Rewarded Ad Not Ready!");
  struct State {
    bool paid = false, closed = false, told = false;
  };
  auto state = std::make_shared<State>();
  auto request = std::make_shared<Request>(std::move(r));
  auto tell = [state, request] {
    if (state->told) return;
    state->told = true;
    if (request->onClosed) request->onClosed();
  };
  gateway->pacing.ShowRewarded(
      request->placement,
      [state, request, tell] {
        if (state->paid) return;
        state->paid = true;
        if (request->onRewarded) request->onRewarded();
        if (!request->event.empty()) {
          if (BridgeController* g = BridgeController::gInstance()) g->events.LogEvent(request->event);
        }
        if (state->closed) tell();
      },
      [state, tell] {
        if (state->closed) return;
        state->closed = true;
        World* w = World::CurrentOrNull();
        if (state->paid || !w) tell();
        else w->routines().Start(nullptr, AfterFrames(kRewardFrames, tell));
      });
}

}  // namespace rb::rewarded
