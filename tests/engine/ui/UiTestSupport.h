// A widget root driven like the game drives it: a world for the clock, an Input fed with
// injected pointers, keys and wheel turns, and one call per frame.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Root.h"

namespace rb::gui::test {

class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // One frame: the input's edges, the clock, the widgets.
  void Frame(float dt = kDt) {
    input.BeginFrame();
    world.Step(dt);
    root.Update(&input, screenW, screenH);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
  void Press(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, true); }
  void Move(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, true); }
  void Lift(Vec2 p, int64_t id = Input::kMouseId) { input.InjectPointer(id, p, false); }
  // Down and up a frame apart.
  void Tap(Vec2 p, int64_t id = Input::kMouseId) {
    Press(p, id);
    Frame();
    Lift(p, id);
    Frame();
  }
  void Key(rb::Key k) {
    input.InjectKey(k, true);
    Frame();
    input.InjectKey(k, false);
    Frame();
  }
  void Resize(float w, float h) {
    screenW = w;
    screenH = h;
    root.Arrange(w, h);
  }

  World world;
  Input input;
  Root root{world.time()};
  float screenW = 1280, screenH = 720;
};

}  // namespace rb::gui::test
