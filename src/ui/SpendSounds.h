// What the player hears when coins are spent: a purchase or an upgrade that went through
// rings like coins, a level won by a video plays the level-up chime. The screens raise
// `onSpent`; SpendSounds, on the interface object, plays them. (Not enough coins is the
// coin counters' animation: CoinCounter::NotEnough.)
#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace rb {

class AudioSource;

namespace screens {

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
