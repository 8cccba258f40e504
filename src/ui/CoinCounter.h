// The coins (gold) and experience (blue) counters of the screens' top right corner: a card
// with the icon and the number, counting up whenever the profile's value changes.
//
// Not enough coins for something a screen sells: CoinCounter::NotEnough() plays the
// not-enough animation on every coin counter on screen (it shakes sideways three times and
// flashes red) and changes nothing else. Any screen may call it, whether or not it shows a
// counter of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/ui/Counter.h"
#include "engine/ui/Icon.h"
#include "engine/ui/Panel.h"

namespace rb {

class CoinCounter : public gui::Panel {
 public:
  enum class Kind { Coin, Exp };
  // The animation's length (real seconds), its sideways swings and their reach (reference px).
  static constexpr float kNotEnoughSeconds = 0.5f;
  static constexpr int kShakes = 3;
  static constexpr float kShakeReach = 12;

  CoinCounter(std::string name, Kind kind);
  ~CoinCounter() override;

  const Kind kind;
  gui::Counter& number() { return *number_; }
  gui::Icon& icon() { return *icon_; }

  // The profile's value now: counted up to (`animate`), or shown at once.
  void Refresh(bool animate = true);
  // The not-enough animation on this counter; a second call restarts it.
  void PlayNotEnough();
  bool PlayingNotEnough() const { return shakeLeft_ > 0; }

  // The not-enough animation on every coin counter that shows; how many played it.
  static int NotEnough();
  // The value the counter shows for `kind` (coins; the experience toward the next level).
  static int64_t ValueOf(Kind kind);

  void Update(float dt) override;

 protected:
  void PlaceChildren() override;

 private:
  gui::Icon* icon_;
  gui::Counter* number_;
  Color numberColor_;
  float shakeLeft_ = 0;  // real seconds of the animation still to play
  EventSubscription<> changed_;
  bool dirty_ = false;
};

}  // namespace rb
