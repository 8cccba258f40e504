// A plain watchdog: every few seconds it shows its panel exactly while the device reports no
// network at all. It switches itself off when the game does not require a connection.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace rb {

class GameObject;

class InternetChecker : public Component {
 public:
  static InternetChecker* instance() { return instance_.Get(); }

  Ref<GameObject> panel;  // shown while unreachable
  double checkTime = 0;   // next check, game seconds
  float checkDelay = 5;
  // The platform's reachability (any network route at all); tests script it.
  std::function<bool()> isReachable;

 protected:
  bool OnRegister() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static inline Ref<InternetChecker> instance_;
};

}  // namespace rb
