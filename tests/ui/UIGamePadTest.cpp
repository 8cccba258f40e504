// The on-screen controls press the same named controls as the keys, finger by finger, and
// only while the player may act.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/Services.h"
#include "engine/scene/World.h"
#include "stickman/InputController.h"
#include "ui/UIGamePad.h"

using namespace rb;

namespace {

struct GamePad : ::testing::Test {
  Input input;
  World world;
  InputController* control = nullptr;
  UIGamePad* pad = nullptr;
  std::vector<UIGamePad::Button> layout = UIGamePad::Layout(1280, 720);

  void SetUp() override {
    Services::Get().input = &input;
    controls::DefineDefaultBindings();
    GameObject& g = world.CreateObject("ui");
    control = &g.AddComponent<InputController>();
    pad = &g.AddComponent<UIGamePad>();
    control->ShowController();
  }
  void TearDown() override { Services::Get().input = nullptr; }
  void Frame() {
    input.BeginFrame();
    world.Step(1.0f / 60.0f);
  }
  Vec2 Center(const char* control) {
    for (const auto& b : layout) {
      if (std::string(b.control) == control) return b.center;
    }
    ADD_FAILURE() << "no button " << control;
    return {};
  }
  bool Held(const char* c) { return input.Held(input.Find(c)); }
};

TEST_F(GamePad, EachFingerHoldsItsButton) {
  input.InjectPointer(1, Center(controls::kLeft), true);
  input.InjectPointer(2, Center(controls::kJump) + Vec2(20, 10), true);  // near the edge still counts
  Frame();
  Frame();  // the screen's presses show from the next frame
  EXPECT_TRUE(Held(controls::kLeft));
  EXPECT_TRUE(Held(controls::kJump));
  EXPECT_FALSE(Held(controls::kAttack));
  input.InjectPointer(2, Center(controls::kJump), false);
  Frame();
  Frame();
  EXPECT_TRUE(Held(controls::kLeft));
  EXPECT_FALSE(Held(controls::kJump));
}

TEST_F(GamePad, TheMouseAttacksAnywhereButOnAButton) {
  input.InjectPointer(Input::kMouseId, {640, 300}, true);
  Frame();
  Frame();
  EXPECT_TRUE(Held(controls::kAttack));
  input.InjectPointer(Input::kMouseId, {640, 300}, false);
  input.InjectPointer(Input::kMouseId, Center(controls::kRight), true);
  Frame();
  Frame();
  EXPECT_FALSE(Held(controls::kAttack));
  EXPECT_TRUE(Held(controls::kRight));
}

TEST_F(GamePad, HiddenControlsLetGoAndIgnoreFingers) {
  input.InjectPointer(1, Center(controls::kThrow), true);
  Frame();
  Frame();
  ASSERT_TRUE(Held(controls::kThrow));
  control->HideController(false);
  Frame();
  Frame();
  EXPECT_FALSE(Held(controls::kThrow));
  EXPECT_FALSE(pad->visible());
}

TEST_F(GamePad, ButtonsStayOnScreenAndApartOnEveryShape) {
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1024, 768}, Vec2{1440, 720}, Vec2{960, 720}}) {
    auto b = UIGamePad::Layout(size.x, size.y);
    for (size_t i = 0; i < b.size(); ++i) {
      EXPECT_GE(b[i].center.x - b[i].radius, 0) << b[i].control;
      EXPECT_LE(b[i].center.x + b[i].radius, size.x) << b[i].control;
      EXPECT_LE(b[i].center.y + b[i].radius, size.y) << b[i].control;
      for (size_t j = 0; j < i; ++j) {
        float d = (b[i].center - b[j].center).Length();
        EXPECT_GT(d, b[i].radius + b[j].radius) << b[i].control << " overlaps " << b[j].control << " at " << size.x;
      }
    }
  }
}

}  // namespace
