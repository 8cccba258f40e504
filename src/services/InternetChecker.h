// A plain watchdog: every few seconds it shows its panel exactly while the device reports no
// network at all. It switches itself off when the game does not require a connection.
#pragma once

#include <functional>

#include "engine/scene/Singleton.h"
#include "engine/scene/Object.h"

namespace rb {

class GameObject;

class InternetChecker : public Singleton<InternetChecker> {
 public:
  InternetChecker() { dontDestroyOnLoad = true; }  // lives on across scenes

  Ref<GameObject> panel;  // shown while unreachable
  double checkTime = 0;   // next check, game seconds
  float checkDelay = 5;
  // The platform's reachability (any network route at all); tests script it.
  std::function<bool()> isReachable;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
};

}  // namespace rb
