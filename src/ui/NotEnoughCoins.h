// Not enough coins: a screen's price check failed, nothing changed, and every coin counter
// on screen plays its not-enough animation (it shakes sideways three times and flashes
// red). Counters listen to `onNotEnoughCoins`; the price checks call NotEnoughCoins().
#pragma once

#include "core/Event.h"

namespace rb::screens {

inline Event<> onNotEnoughCoins;
inline void NotEnoughCoins() { onNotEnoughCoins.Invoke(); }

}  // namespace rb::screens
