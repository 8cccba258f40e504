// A damaging surface (hot plate, acid, live wire): a fighter's body part that touches it
// takes `damage`, and twice that for every physics step it stays on it. The trap tally
// counts the touches, not the steps of a stay.
#pragma once

#include "engine/scene/Component.h"

namespace rb {

class TouchDamage : public Component {
 public:
  float damage = 10;

 protected:
  void OnCollisionBegin(const Collision& c) override { Hit(c, damage, true); }
  void OnCollisionStay(const Collision& c) override { Hit(c, 2 * damage, false); }

 private:
  void Hit(const Collision& c, float amount, bool counts);
};

}  // namespace rb
