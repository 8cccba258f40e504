// A headless frame that starts with a whole-frame copy of an opaque layer puts back only
// what the last frame drew over it. Whatever each frame draws, in whatever way (shapes,
// rectangles, texts, straight and turned copies), and whether the base stays, moves or is
// drawn again, every frame must come out exactly as it does on a frame with no history.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"

namespace rb {
namespace {

constexpr int kW = 240, kH = 150;

// The scenery: a layer a little larger than the frame (the frame shows a window of it).
void PaintScenery(Canvas& c, LayerId layer, int shade) {
  ASSERT_TRUE(c.BeginLayer(layer, Color::Rgb255(20, 40, 60)));
  c.VerticalGradient({0, 0, kW + 20.0f, kH + 20.0f}, Color::Rgb255(40, 60, 110), Color::Rgb255(150, 180, shade));
  for (int i = 0; i < 6; ++i) c.FillCircle({20.0f + i * 40.0f, 100}, 18, Color::Rgb255(60, 90 + i * 10, 70));
  c.EndLayer();
}

struct Scene {
  std::unique_ptr<RenderDevice> dev = test::MakeHeadless(kW, kH);
  LayerId scenery = 0, sprite = 0;
  Scene() {
    Canvas& c = dev->GetCanvas();
    scenery = c.CreateLayer(kW + 20, kH + 20, true);
    sprite = c.CreateLayer(24, 12, false);
    PaintScenery(c, scenery, 220);
    EXPECT_TRUE(c.BeginLayer(sprite));
    c.FillRoundedRect({1, 1, 22, 10}, 4, Color(0.9f, 0.2f, 0.2f, 0.8f));
    c.EndLayer();
  }
  // Frame `f`: the scenery seen from `window`, then things that move from frame to frame.
  Image Draw(int f, Vec2 window, bool withBase = true) {
    Canvas& c = dev->GetCanvas();
    dev->BeginFrame(Color::Rgb255(5, 5, 5));
    if (withBase) c.DrawLayer(scenery, {window.x, window.y, kW, kH}, {0, 0, kW, kH}, 1.0f);
    const float t = static_cast<float>(f);
    c.FillCircle({30 + 17 * t, 40 + 5 * t}, 12, Color(1, 1, 0, 1));
    c.Line({200 - 9 * t, 20}, {180 - 9 * t, 90}, 6, Color(0.2f, 0.3f, 1, 0.7f));
    c.FillRect({10 + 11 * t, 120, 30, 14}, Color(0, 0, 0, 0.5f));
    c.Text("wave " + std::to_string(f), {160 - 13 * t, 110}, TextStyle{.size = 14});
    c.DrawLayerTurned(sprite, {12, 6}, {24, 12}, {120 + 6 * t, 70 - 4 * t}, 25 * t, f % 2 == 1, false, 1.0f);
    c.DrawLayer(sprite, {60 + 3 * t, 20, 24, 12}, 0.9f);
    dev->EndFrame();
    return test::Frame(*dev);
  }
};

TEST(FrameBase, EveryFrameIsWhatAFrameWithNoHistoryShows) {
  Scene kept;
  struct Step {
    const char* what;
    Vec2 window;
    bool base = true;
    bool repaint = false;
  } steps[] = {
      {"first", {10, 10}},          {"same base", {10, 10}},       {"same base again", {10, 10}},
      {"window moved", {12, 9}},    {"same base", {12, 9}},        {"no base", {12, 9}, false},
      {"base again", {12, 9}},      {"scenery repainted", {12, 9}, true, true},
      {"same base", {12, 9}},
  };
  int f = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "frame " << f << ": " << s.what);
    if (s.repaint) PaintScenery(kept.dev->GetCanvas(), kept.scenery, 120);
    const Image shown = kept.Draw(f, s.window, s.base);
    Scene fresh;  // the same frame on a frame that never held another
    if (s.repaint || f >= 7) PaintScenery(fresh.dev->GetCanvas(), fresh.scenery, 120);
    const Image expected = fresh.Draw(f, s.window, s.base);
    ASSERT_EQ(shown.pixels.size(), expected.pixels.size());
    int wrong = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) wrong += shown.pixels[i] != expected.pixels[i];
    EXPECT_EQ(wrong, 0);
    ++f;
  }
}

}  // namespace
}  // namespace rb
