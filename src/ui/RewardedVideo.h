// A rewarded video asked for by one of the game's screens: the gateway shows it for the
// screen's placement, and the screen's reward runs only when the video was watched to the
// end, followed by the screen's analytics event. Without a gateway (tools, tests without
// services) there is no video and nothing is paid.
#pragma once

#include <functional>
#include <string>

namespace rb::rewarded {

struct Request {
  std::string placement;  // "rewarded_endgame_coin_", ...
  std::string event;      // logged after the reward ("rewarded_endgame_coin"); empty: none
  std::function<void()> onRewarded;  // watched to the end (at most once)
  // The video is over, watched or not, or could not be shown (always once, after any
  // reward): a screen that held itself while the video played goes on.
  std::function<void()> onClosed;
};

void Show(Request request);

}  // namespace rb::rewarded
