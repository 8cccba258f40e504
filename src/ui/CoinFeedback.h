// What the player hears and sees when coins are spent. Not enough coins: a screen's price
// check failed, nothing changed, and every coin counter on screen plays its not-enough
// animation (it shakes sideways three times and flashes red); counters listen to
// `onNotEnoughCoins`. Spent: a purchase or an upgrade went through and rings like coins
// (SpendSounds listens to `onSpent`); a level won by a video plays the level-up chime.
#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace rb {

class AudioSource;

namespace screens {

inline Event<> onNotEnoughCoins;
inline void NotEnoughCoins() { onNotEnoughCoins.Invoke(); }

enum class Spent { Coins, Video };
inline Event<Spent> onSpent;
inline void SpentCoins() { onSpent.Invoke(Spent::Coins); }
inline void SpentVideo() { onSpent.Invoke(Spent::Video); }

}  // namespace screens

// Plays the coins' ring and the level-up chime for onSpent.
class SpendSounds : public Component {
 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  AudioSource* coin_ = nullptr;
  AudioSource* levelUp_ = nullptr;
  uint64_t listener_ = 0;
};

}  // namespace rb
