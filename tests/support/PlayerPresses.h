// Presses as a player makes them: down in one frame, up in the next. For a fixture that
// owns an `Input input` and a `Frame()` that runs one frame of its scene:
//
//   struct MenuScreens : matchtest::MatchScene, testinput::PlayerPresses<MenuScreens> { ... };
//   Tap(button);  Key(Key::Return);  Pad(PadButton::A);
#pragma once

#include "core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"

namespace rb::testinput {

template <typename Fixture>
struct PlayerPresses {
  // A finger (the first pointer) down and up at a point of the screen, or a widget's middle.
  void Tap(Vec2 p) {
    Fixture& f = static_cast<Fixture&>(*this);
    f.input.InjectPointer(1, p, true);
    f.Frame();
    f.input.InjectPointer(1, p, false);
    f.Frame();
  }
  void Tap(const gui::Widget& w) { Tap(w.rect().Center()); }
  void Key(rb::Key k) {
    Fixture& f = static_cast<Fixture&>(*this);
    f.input.InjectKey(k, true);
    f.Frame();
    f.input.InjectKey(k, false);
    f.Frame();
  }
  void Pad(PadButton b) {
    Fixture& f = static_cast<Fixture&>(*this);
    f.input.InjectPadButton(b, true);
    f.Frame();
    f.input.InjectPadButton(b, false);
    f.Frame();
  }
};

}  // namespace rb::testinput
