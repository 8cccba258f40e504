// Headless frames copy cached layers (sprite pictures, scenery) and texts themselves;
// copies into a layer still go through SDL. A picture copied both ways must come out the same up to a
// few levels along its soft edges: not shifted, not mirrored about a different line, faded
// and clipped alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"

namespace rb {
namespace {

using test::Frame;
using test::MakeHeadless;

const Color kGround = Color::Rgb255(30, 60, 90);
constexpr uint32_t kGroundArgb = 0xFF1E3C5Au;

int ChannelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 24; s += 8) worst = std::max(worst, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
  return worst;
}

TEST(LayerCopy, CopiesMatchWhatSdlDrawsIntoALayer) {
  auto dev = MakeHeadless(200, 120);
  ASSERT_TRUE(dev);
  Canvas& c = dev->GetCanvas();
  // An asymmetric picture with soft edges, so a shift or a wrong mirror shows.
  const LayerId picture = c.CreateLayer(41, 27, false);
  ASSERT_TRUE(c.BeginLayer(picture));
  c.FillRoundedRect({2, 2, 37, 12}, 4, Color::Rgb255(240, 200, 40));
  c.FillCircle({10.5f, 18}, 7, Color::Rgb255(220, 40, 60));
  c.Line({20, 20}, {38, 24}, 3, Color(0.2f, 0.9f, 0.3f, 0.7f));
  c.EndLayer();
  const LayerId scenery = c.CreateLayer(60, 40, true);
  ASSERT_TRUE(c.BeginLayer(scenery, Color::Rgb255(90, 20, 120)));
  c.FillCircle({30, 20}, 15, Color::Rgb255(250, 250, 250));
  c.EndLayer();

  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"straight", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {60, 50}, 0, false, false); }},
      {"turned", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {60.4f, 50.7f}, 37, false, false); }},
      {"turned far", [&](Canvas& k) { k.DrawLayerTurned(picture, {20, 13}, {41, 27}, {100, 60}, -151, false, false); }},
      {"mirrored", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {120, 50}, 0, true, false); }},
      {"mirrored and turned", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {120, 70}, 25, true, false); }},
      {"upside down", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {90, 60}, 180, false, true); }},
      {"stretched and turned", [&](Canvas& k) { k.DrawLayerTurned(picture, {5.5f, 23}, {43.6f, 28.7f}, {90, 60}, 12, false, false); }},
      {"faded", [&](Canvas& k) { k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {80, 60}, -63, false, false, 0.45f); }},
      {"faded scenery", [&](Canvas& k) { k.DrawLayer(scenery, {20.6f, 30.2f, 60, 40}, 0.6f); }},
      {"stretched scenery", [&](Canvas& k) { k.DrawLayer(scenery, {10, 20, 60, 40}, {20.3f, 10.8f, 130.5f, 90.2f}, 1.0f); }},
      {"tinted text",
       [&](Canvas& k) {
         TextStyle style;
         style.color = Color(0.9f, 0.5f, 0.2f, 0.8f);
         style.size = 18;
         k.Text("Round 3!", {20.4f, 30}, style);
       }},
      {"clipped",
       [&](Canvas& k) {
         k.PushClip({70.4f, 40.6f, 40.2f, 30.5f});
         k.DrawLayerTurned(picture, {5, 22}, {41, 27}, {80, 60}, 71, true, false);
         k.DrawLayer(scenery, {85, 50, 60, 40}, 1.0f);
         k.Text("KO", {60, 45}, TextStyle{});
         k.PopClip();
       }},
  };
  const LayerId bySdl = c.CreateLayer(200, 120, true);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto [sdl, ours] = test::DrawBothWays(*dev, bySdl, kGround, k.draw);
    ASSERT_EQ(sdl.pixels.size(), ours.pixels.size());
    int changed = 0, differing = 0, worst = 0;
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
      const int d = ChannelDifference(sdl.pixels[i], ours.pixels[i]);
      changed += ChannelDifference(sdl.pixels[i], kGroundArgb) > 0;
      differing += d > 0;
      worst = std::max(worst, d);
    }
    EXPECT_GT(changed, 100);  // the copy drew something
    // Blends round a few levels differently; a shifted or differently mirrored copy
    // would be tens of levels off along its edges.
    EXPECT_LE(worst, 4) << differing << " pixels differ";
  }
}

}  // namespace
}  // namespace rb
