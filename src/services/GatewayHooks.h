// What the advertising gateway hands the parts it owns: the adapter every advertising call
// goes to, the game clock, a way to run timed routines on the gateway, whether the game
// scene has loaded, and a token that expires with the gateway. A part used on its own (a
// test, a tool) is given these directly.
#pragma once

#include <functional>
#include <memory>

#include "engine/time/Routine.h"

namespace rb {

class AdsAdapter;

struct GatewayHooks {
  // The advertising adapter of the moment (null: no advertisements).
  std::function<AdsAdapter*()> adapter;
  // The platform's scaled game clock, seconds since start.
  std::function<float()> gameTime;
  // Runs a timed routine owned by the gateway (stopped with it).
  std::function<void(Routine)> startRoutine;
  // Scene loading has reported the game ready (the gateway's IsLoadGameSuccess).
  std::function<bool()> gameLoaded;
  // Expires when the gateway goes: late answers of the adapter or the network are dropped.
  std::weak_ptr<int> alive;

  AdsAdapter* Ads() const { return adapter ? adapter() : nullptr; }
  float GameTime() const { return gameTime ? gameTime() : 0.0f; }
  bool GameLoaded() const { return gameLoaded && gameLoaded(); }
};

}  // namespace rb
