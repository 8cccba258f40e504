// The allowed-version gate. Remote configuration may list the versions allowed to play
// ("versionsGame", joined by "-"); when it does and this app's version is not one of them,
// all input of the user interface is blocked and the update notice is shown. A blank list
// gates nothing.
#pragma once

#include "engine/scene/GameObject.h"
#include "services/GatewayConfig.h"

namespace rb {

class World;

class VersionGate {
 public:
  explicit VersionGate(const GatewayConfig& config) : config_(config) {}

  Ref<GameObject> objUpdateGame;  // the forced-update notice (a built-in one is made if empty)
  bool blockedByVersion = false;  // the gate holds the game behind the notice

  // Applies the list as it stands (after each handled fetch); the built-in notice goes
  // into `world`.
  void CheckVersion(World& world);

 private:
  const GatewayConfig& config_;
};

}  // namespace rb
