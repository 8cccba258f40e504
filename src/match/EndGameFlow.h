// What the end screen does with a finished match: turns its statistics into coins and
// experience, credits the profile, reports the coins to the missions, and pays the video
// bonus when the rewarded video was watched.
#pragma once

#include <cstdint>

namespace rb {
class EndGameUI;
}

namespace rb::endgame {

// Connects the end screen's operations to the reward rules.
void Wire(EndGameUI& screen);

// Everything the last end screen credited: the rows' coins (the video bonus included) and
// experience, and the in-game missions' rewards.
struct Credited {
  int64_t coins = 0;
  int64_t exp = 0;
  int64_t missionCoins = 0;
};
const Credited& LastCredited();

}  // namespace rb::endgame
