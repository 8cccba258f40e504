// The backgrounds of a match scene: one shows at a time, chosen by the arena in play.
#pragma once

#include <vector>

#include "engine/scene/Singleton.h"

namespace rb {

class BackgroundController : public Singleton<BackgroundController> {
 public:
  std::vector<GameObject*> bgs;

  // Shows bgs[bgID] only; an id beyond the last shows background 0, a negative one none.
  void SetBG(int bgID);
  // The background showing, -1 when none.
  int ShownBG() const;
};

}  // namespace rb
