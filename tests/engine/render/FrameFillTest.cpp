// Headless frames fill their triangles with the canvas's own rasteriser; cached layers
// still go through SDL's. The same shapes drawn both ways must come out the same, and
// triangles sharing an edge must neither overlap (blended twice) nor leave gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Image.h"

namespace rb {
namespace {

using test::Frame;
using test::MakeHeadless;

const Color kGround = Color::Rgb255(30, 60, 90);

// Corners sit at equal angles around c, starting from turn in radians. The default start keeps the
// first corner off the horizontal axis.
std::vector<Vec2> RegularPolygon(Vec2 c, float r, int n, float turn = 0.3f) {
  std::vector<Vec2> pts;
  for (int k = 0; k < n; ++k) {
    const float a = turn + 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return pts;
}

// Compares the four bytes of two packed pixels, alpha included, and returns the largest gap:
// 0xFF102030 against 0xFF112033 gives 3.
int MaxChannelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
  return worst;
}

TEST(FrameFill, ShapesMatchWhatSdlDrawsIntoALayer) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
  };
  const Case cases[] = {
      {"thick diagonal line", [](Canvas& c) { c.Line({10.3f, 12.7f}, {185.6f, 104.2f}, 9.5f, Color::Rgb255(240, 200, 40)); }},
      {"thin translucent lines",
       [](Canvas& c) {
         for (int i = 0; i < 12; ++i) {
           c.Line({5.0f + 15.0f * static_cast<float>(i), 5}, {195.0f - 11.0f * static_cast<float>(i), 115}, 1.5f,
                  Color(1, 1, 1, 0.6f));
         }
       }},
      {"circle", [](Canvas& c) { c.FillCircle({97.4f, 61.8f}, 43.2f, Color::Rgb255(220, 40, 60)); }},
      {"translucent fan over a ring",
       [](Canvas& c) {
         c.Ring({100, 60}, 30, 6, Color::Rgb255(20, 220, 90));
         c.FillPolygon(RegularPolygon({100, 60}, 52, 9), Color(0.9f, 0.8f, 1.0f, 0.45f));
       }},
      {"clipped concave polygon",
       [](Canvas& c) {
         c.PushClip({40.5f, 20.2f, 90.4f, 70.6f});
         // The corners at (110, 60) and (70, 58) cut into the shape. A plain fan from the first
         // corner would fill the left notch too, so this case needs a real split into triangles.
         c.FillPolygon(std::vector<Vec2>{{5, 10}, {190, 30}, {110, 60}, {195, 112}, {20, 100}, {70, 58}},
                       Color::Rgb255(250, 130, 20));
         c.FillCircle({120, 40}, 25, Color(0, 0, 0, 0.5f));
         c.PopClip();
       }},
      {"translucent rectangles, a rounded card and a clipped mask",
       [](Canvas& c) {
         c.FillRect({10.6f, 8.2f, 120.5f, 60.3f}, Color(0.1f, 0.9f, 0.4f, 0.55f));
         c.FillRoundedRect({60.3f, 30.7f, 110.2f, 80.4f}, 18.5f, Color::Rgb255(30, 34, 51, 228));
         c.PushClip({0, 0, 150, 90});
         c.FillRect({0, 0, 200, 120}, Color(0, 0, 0, 0.45f));
         c.PopClip();
         // This rectangle passes the left, right and bottom borders, so the fill has to be cut to
         // the frame on three sides.
         c.FillRect({-20, 100, 300, 40}, Color::Rgb255(255, 196, 37));
       }},
      {"shapes reaching off the frame",
       [](Canvas& c) {
         c.FillCircle({-10, 50}, 40, Color::Rgb255(90, 90, 250));
         c.Line({150, -30}, {260, 150}, 20, Color(1, 0.5f, 0, 0.7f));
       }},
  };
  auto dev = MakeHeadless(200, 120);
  ASSERT_TRUE(dev);
  Canvas& c = dev->GetCanvas();
  // The layer has the frame's size, so the pixel loop below can compare the two images index by
  // index.
  const LayerId layer = c.CreateLayer(200, 120, true);
  ASSERT_NE(layer, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto [bySdl, ours] = test::DrawBothWays(*dev, layer, kGround, k.draw);
    ASSERT_EQ(bySdl.pixels.size(), ours.pixels.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
      const int d = MaxChannelDifference(bySdl.pixels[i], ours.pixels[i]);
      // The count of differing pixels only feeds the failure message. The verdict rests on the
      // worst gap, where one level of rounding is allowed.
      differing += d > 0;
      worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1) << differing << " pixels differ";
  }
}

// Without the smoothing fringe a translucent fan is the only thing blended: every pixel
// well inside it must have been blended exactly once.
TEST(FrameFill, TranslucentFansBlendEachPixelOnceAtAnySize) {
  auto dev = MakeHeadless(160, 160, false);
  ASSERT_TRUE(dev);
  Canvas& c = dev->GetCanvas();
  for (int size : {160, 170}) {  // 170: a resized headless frame, drawn through SDL again
    SCOPED_TRACE(size);
    dev->OnResize(size, size);
    dev->BeginFrame(Color::Black());
    c.FillPolygon(RegularPolygon({80.3f, 79.6f}, 70, 17), Color(1, 1, 1, 0.5f));
    c.FillCircle({80, 80}, 30, Color(1, 0, 0, 0.5f));
    dev->EndFrame();
    const Image img = Frame(*dev);
    ASSERT_EQ(img.width, size);
    // Two reference pixels stand for the two areas: (80, 20) is covered by the polygon alone, (80,
    // 80) by the polygon and the circle.
    const uint32_t fan = img.Argb(80, 20), both = img.Argb(80, 80);
    // Half white over black gives about 127. Half red over that gives 0.5 * 255 + 0.5 * 127, about
    // 191, in the red channel. A polygon pixel blended twice would also reach 191 and fail here or
    // in the loop.
    EXPECT_NEAR(static_cast<int>((fan >> 8) & 255), 127, 1);
    EXPECT_NEAR(static_cast<int>((both >> 16) & 255), 191, 1);
    int wrong = 0;
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 160; ++x) {
        // Distances are taken from pixel centres, hence the added 0.5.
        const float d = std::hypot(static_cast<float>(x) + 0.5f - 80.3f, static_cast<float>(y) + 0.5f - 79.6f);
        const float dc = std::hypot(static_cast<float>(x) + 0.5f - 80, static_cast<float>(y) + 0.5f - 80);
        // The 17-sided polygon's edges come as near as 70 * cos(pi / 17), about 68.8 px, to its
        // centre, so 64 stays inside them. The 2 px band skips the circle's rim, where a pixel may
        // fall either way.
        if (d > 64 || std::fabs(dc - 30) < 2) continue;  // near an outer edge
        const uint32_t want = dc < 30 ? both : fan;
        wrong += img.Argb(x, y) != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace rb
