/*
 * Draws known shapes, clips, layers and texts through a render device's canvas and checks the
 * result by reading pixels back. A test usually creates a device, brackets its drawing with
 * BeginFrame and EndFrame, then samples the Image that Frame returns. Layers are filled between
 * BeginLayer and EndLayer before the frame that copies them. Failure cases read a log capture
 * instead, which must be in place before the call expected to complain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "engine/render/Image.h"

namespace rb {
namespace {

using test::Frame;
using test::MakeHeadless;
using test::NearColor;

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

TEST(RenderDevice, HeadlessFrameSavesAPngThatReadsBack) {
  auto dev = MakeHeadless(200, 120);
  ASSERT_TRUE(dev);
  EXPECT_TRUE(dev->IsHeadless());
  dev->BeginFrame(Color::Black());
  dev->GetCanvas().FillCircle({60, 50}, 20, kRed);
  dev->EndFrame();
  const std::string path = (std::filesystem::temp_directory_path() / "rb_render_circle.png").string();
  ASSERT_TRUE(dev->SavePng(path));
  Image png;
  ASSERT_TRUE(LoadPng(path, png));
  std::filesystem::remove(path);
  EXPECT_EQ(png.width, 200);
  EXPECT_EQ(png.height, 120);
  // The circle has radius 20 about (60, 50). A sample 17 px out must still be red and one 23 px
  // out must be background, which leaves 3 px on either side of the rim for edge smoothing.
  EXPECT_TRUE(NearColor(png.At(60, 50), kRed));
  EXPECT_TRUE(NearColor(png.At(60 + 17, 50), kRed));
  EXPECT_TRUE(NearColor(png.At(60 + 23, 50), Color::Black()));
  EXPECT_TRUE(NearColor(png.At(60, 50 - 23), Color::Black()));
}

TEST(RenderDevice, WindowThatCannotOpenReturnsNullAndLogs) {
  log::Capture capture;
  // The driver name is set only around Create, so that later tests in the same process don't
  // inherit it. The last argument, 1, replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  RenderConfig cfg;
  auto dev = RenderDevice::Create(cfg);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(dev, nullptr);
  EXPECT_TRUE(capture.Contains("render: no video"));
}

TEST(RenderDevice, WindowedFrameCanBeSavedAfterItIsShown) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  RenderConfig cfg;
  cfg.width = 160;
  cfg.height = 90;
  cfg.vsync = false;
  auto dev = RenderDevice::Create(cfg);
  unsetenv("SDL_VIDEODRIVER");
  // Create returns null when the driver is absent, so a machine without it skips the test instead
  // of failing.
  if (!dev) GTEST_SKIP() << "no offscreen video driver here";
  EXPECT_FALSE(dev->IsHeadless());
  dev->BeginFrame(Color::Black());
  Canvas& c = dev->GetCanvas();
  c.FillRect({10, 10, 40, 30}, kBlue);
  // The midpoint of this line is (110, 45), the pixel sampled below. At 10 px thick it has about 5
  // px of red on each side there.
  c.Line({80, 20}, {140, 70}, 10, kRed);
  c.VerticalGradient({0, 80, 160, 10}, kRed, kBlue);
  dev->EndFrame();  // presented: the frame must still be readable afterwards
  const Image img = Frame(*dev);
  EXPECT_TRUE(NearColor(img.At(30, 25), kBlue));
  EXPECT_TRUE(NearColor(img.At(110, 45), kRed));
  EXPECT_TRUE(NearColor(img.At(5, 5), Color::Black()));
  EXPECT_GT(img.At(80, 81).r, img.At(80, 88).r);  // red at the gradient's top
}

// A thick shape sampled well inside its edges must be solid: catches seams between pieces
// and pinholes where edge smoothing meets the fill, at awkward sub-pixel positions.
TEST(Canvas, ThickLinesAndJoinsAreSolidInside) {
  struct Case {
    const char* name;
    std::vector<Vec2> pts;
  } cases[] = {
      {"vertical", {{30.3f, 10.5f}, {30.3f, 107.3f}}},
      {"horizontal", {{10.7f, 60.25f}, {187.9f, 60.25f}}},
      {"diagonal", {{15.1f, 12.9f}, {180.6f, 107.3f}}},
      {"steep", {{40.4f, 5.5f}, {75.2f, 115.1f}}},
      {"sharp elbow", {{20.5f, 100.5f}, {100.25f, 20.75f}, {180.5f, 100.5f}}},
      {"zigzag", {{10.5f, 100.5f}, {40.3f, 20.2f}, {70.1f, 100.9f}, {100.7f, 20.4f}, {130.2f, 100.1f}}},
  };
  for (bool aa : {true, false}) {
    auto dev = MakeHeadless(200, 120, aa);
    for (const Case& c : cases) {
      dev->BeginFrame(Color::Black());
      dev->GetCanvas().Polyline(c.pts, 13, kRed);
      dev->EndFrame();
      const Image img = Frame(*dev);
      for (size_t s = 0; s + 1 < c.pts.size(); ++s) {
        const Vec2 a = c.pts[s], b = c.pts[s + 1];
        // The unit normal moves samples sideways by up to 4 px. Half the thickness is 6.5 px, so
        // 2.5 px remain to absorb the cut to whole pixels and the smoothed edge.
        const Vec2 n = (b - a).Normalized().Perp();
        // One step per whole pixel of length: the vertical case is 96.8 px long and gets 96 steps.
        // Both end points are sampled too, so each join is checked from the two segments that meet
        // there. A segment shorter than 1 px would make steps zero and break the division below.
        const int steps = static_cast<int>((b - a).Length());
        for (int k = 0; k <= steps; ++k) {
          for (float off : {-4.0f, 0.0f, 4.0f}) {
            const Vec2 p = Vec2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)) + n * off;
            ASSERT_TRUE(NearColor(img.At(static_cast<int>(p.x), static_cast<int>(p.y)), kRed))
                << c.name << (aa ? " smoothed" : " hard") << " at " << p.x << "," << p.y;
          }
        }
      }
    }
  }
}

// Lines and circles alternate in colour, yet all 80 shapes must go out in one geometry call. A
// change of colour or shape kind may therefore not split the batch.
TEST(Canvas, OpaqueShapesShareOneGeometryCall) {
  auto dev = MakeHeadless(200, 120, false);
  dev->BeginFrame(Color::Black());
  Canvas& c = dev->GetCanvas();
  for (int i = 0; i < 40; ++i) {
    c.Line({5.0f + i * 4, 10}, {10.0f + i * 4, 100}, 3, kRed);
    c.FillCircle({5.0f + i * 4, 110}, 3, kBlue);
  }
  dev->EndFrame();
  EXPECT_EQ(c.Stats().geometryCalls, 1);
  // More than 320 triangles means over four per shape on average, so a single call can't be
  // reached by dropping most of the shapes.
  EXPECT_GT(c.Stats().triangles, 80 * 4);
}

TEST(Canvas, ClipsNestAndPop) {
  auto dev = MakeHeadless(200, 120);
  Canvas& c = dev->GetCanvas();
  dev->BeginFrame(Color::Black());
  c.PushClip({20, 20, 100, 60});
  c.PushClip({60, 0, 200, 200});  // cut by the outer clip to x 60..120, y 20..80
  c.FillRect({0, 0, 200, 120}, kRed);
  // Popping must bring back the outer clip, not remove clipping altogether: the first circle below
  // then shows and the second doesn't.
  c.PopClip();
  c.FillCircle({30, 30}, 6, kBlue);  // inside the outer clip only
  c.FillCircle({150, 100}, 6, kBlue);  // outside it
  c.PopClip();
  c.FillRect({190, 0, 10, 10}, kBlue);  // unclipped again
  dev->EndFrame();
  const Image img = Frame(*dev);
  // The three samples tell the clips apart: (90, 50) lies in both, (40, 50) only in the outer one
  // and (90, 90) only in the inner one.
  EXPECT_TRUE(NearColor(img.At(90, 50), kRed));
  EXPECT_TRUE(NearColor(img.At(40, 50), Color::Black()));
  EXPECT_TRUE(NearColor(img.At(90, 90), Color::Black()));
  EXPECT_TRUE(NearColor(img.At(30, 30), kBlue));
  EXPECT_TRUE(NearColor(img.At(150, 100), Color::Black()));
  EXPECT_TRUE(NearColor(img.At(195, 5), kBlue));
}

TEST(Canvas, LayersCopyLikeDrawingDirectlyAndAlphaMultiplies) {
  auto dev = MakeHeadless(200, 120);
  Canvas& c = dev->GetCanvas();
  const LayerId sky = c.CreateLayer(100, 60, true);
  const LayerId glass = c.CreateLayer(100, 60);
  ASSERT_TRUE(c.BeginLayer(sky, kBlue));
  c.FillCircle({50, 30}, 20, kRed);
  c.EndLayer();
  ASSERT_TRUE(c.BeginLayer(glass));
  c.FillRect({0, 0, 50, 60}, Color(1, 0, 0, 0.5f));
  c.FillCircle({75, 30}, 15, Color(0, 1, 0, 0.5f));
  c.EndLayer();
  // An unknown id is refused with false and opens no layer, so no EndLayer follows.
  EXPECT_FALSE(c.BeginLayer(12345));

  dev->BeginFrame(Color::White());
  c.DrawLayer(sky, {0, 0, 100, 60});
  c.DrawLayer(glass, {100, 0, 100, 60});
  c.FillRect({100, 60, 50, 60}, Color(1, 0, 0, 0.5f));  // the same as the glass, drawn directly
  c.PushAlpha(0.5f);
  c.DrawLayer(sky, {0, 60, 100, 60});
  c.PopAlpha();
  dev->EndFrame();
  const Image img = Frame(*dev);
  EXPECT_TRUE(NearColor(img.At(50, 30), kRed));
  EXPECT_TRUE(NearColor(img.At(5, 5), kBlue));
  EXPECT_TRUE(NearColor(img.At(120, 30), img.At(120, 90)));  // no darkening through the layer
  // Half red over white keeps red at 1 and leaves green and blue at 0.5. If alpha were applied
  // once on entering the layer and again in the copy, red would drop to 0.5 * 0.5 + 0.5 = 0.75.
  EXPECT_TRUE(NearColor(img.At(120, 30), Color(1, 0.5f, 0.5f)));
  EXPECT_TRUE(NearColor(img.At(175, 30), Color(0.5f, 1, 0.5f)));
  EXPECT_TRUE(NearColor(img.At(5, 65), Color(0.5f, 0.5f, 1)));  // half-faded copy over white
  c.DestroyLayer(glass);
  EXPECT_FALSE(c.IsLayer(glass));
  EXPECT_TRUE(c.IsLayer(sky));
}

TEST(Canvas, TextDrawsItsRunsInsideItsMeasuredBox) {
  auto dev = MakeHeadless(300, 120);
  Canvas& c = dev->GetCanvas();
  TextStyle style;
  style.size = 32;
  style.color = kBlue;
  style.h = Align::Center;
  style.v = Align::Middle;
  const Vec2 size = c.MeasureText("MM[00FF00]MM[-]", style);
  EXPECT_GT(size.x, 60);
  EXPECT_GT(size.y, 25);
  EXPECT_EQ(c.MeasureText("MMMM", style).x, size.x);  // codes take no room

  dev->BeginFrame(Color::Black());
  c.Text("MM[00FF00]MM[-]", {150, 60}, style);
  dev->EndFrame();
  const Image img = Frame(*dev);
  int green = 0, blue = 0, outside = 0;
  // The text is centred on (150, 60) both ways, so its box starts half the measured size to the
  // left and above.
  const float x0 = 150 - size.x / 2, y0 = 60 - size.y / 2;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const Color p = img.At(x, y);
      if (p.r + p.g + p.b < 0.2f) continue;
      const bool inside = x >= x0 - 1 && x <= x0 + size.x + 1 && y >= y0 - 1 && y <= y0 + size.y + 1;
      outside += !inside;
      // Both runs hold the same letters, so the colour changes at the centre line, x = 150. A
      // pixel on the wrong side costs 1000: 300 good pixels and one stray give -700, well under
      // the threshold below.
      if (p.g > 0.8f) green += x > 150 ? 1 : -1000;  // green only on the right half
      if (p.b > 0.8f) blue += x < 150 ? 1 : -1000;
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(green, 20);
  EXPECT_GT(blue, 20);

  const Vec2 one = c.MeasureText("line", style), two = c.MeasureText("line\nline", style);
  // A second line adds height, while the width is that of the widest line and not the sum.
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_EQ(two.x, one.x);
  EXPECT_GT(c.MeasureText("∞", style).x, 10);
}

TEST(Canvas, TextCacheKeepsReusedTextsAndDropsUnusedOnes) {
  auto dev = MakeHeadless(200, 60);
  Canvas& c = dev->GetCanvas();
  // Three frames with two texts of two runs make twelve run draws, but equal runs must share a
  // cache entry, within a frame and across frames.
  for (int frame = 0; frame < 3; ++frame) {
    dev->BeginFrame(Color::Black());
    c.Text("Score [FFD700]42[-]", {0, 0});
    c.Text("Score [FFD700]42[-]", {0, 30});
    dev->EndFrame();
  }
  EXPECT_EQ(c.TextCacheSize(), 2u);  // "Score " and "42"
  c.SetTextCacheLifetime(0);
  // With the lifetime at zero, an empty frame is enough to drop both entries, since nothing in it
  // uses them.
  dev->BeginFrame(Color::Black());
  dev->EndFrame();
  EXPECT_EQ(c.TextCacheSize(), 0u);
}

TEST(Canvas, TextsLargerThanTheScreenDrawJustWhatShows) {
  // Found by fuzzing: a text partly off screen was scaled by the software renderer through
  // a temporary surface as big as the whole text; for a 1e9 px text that is exabytes.
  log::Capture capture;
  TextStyle style;
  style.color = kRed;
  style.size = 1e9f;
  auto small = MakeHeadless(200, 120);
  small->BeginFrame(Color::Black());
  small->GetCanvas().Text("((", {160, 90}, style);
  small->GetCanvas().Text("((", {0, 0}, style);
  small->EndFrame();
  // Two oversized texts are drawn but only one message may appear, so the report isn't repeated
  // for each draw.
  EXPECT_EQ(capture.Count("a text of"), 1) << capture.Text();
  for (uint32_t p : Frame(*small).pixels) ASSERT_EQ(p & 0xFFFFFFu, 0u);

  // A big scaled text hanging off the top left corner shows the same pixels as the same
  // text drawn whole on a larger screen, shifted.
  style.size = 401;  // drawn from the 416 px font, so the copy is scaled
  small->BeginFrame(Color::Black());
  small->GetCanvas().Text("M", {-100, -150}, style);
  small->EndFrame();
  auto large = MakeHeadless(800, 600);
  large->BeginFrame(Color::Black());
  large->GetCanvas().Text("M", {300, 250}, style);
  large->EndFrame();
  const Image part = Frame(*small), whole = Frame(*large);
  // Both texts are placed 400 px apart in x and y, so pixel (x, y) of the small frame matches (x +
  // 400, y + 400) of the large one. The furthest lookup, (599, 519), still fits in 800 by 600. The
  // limit on differing pixels is 200 * 120 / 50 = 480.
  int red = 0, differ = 0;
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) {
      const bool inPart = part.At(x, y).r > 0.5f;
      red += inPart;
      differ += inPart != (whole.At(x + 400, y + 400).r > 0.5f);
    }
  }
  EXPECT_GT(red, 4000) << "the visible part of the letter is drawn";
  // Scaling from another texel phase may move an edge pixel, nothing more.
  EXPECT_LT(differ, part.width * part.height / 50);
}

TEST(Canvas, MissingFontIsReportedOnceAndDrawsNothing) {
  log::Capture capture;
  RenderConfig cfg;
  cfg.headless = true;
  cfg.width = 100;
  cfg.height = 40;
  cfg.fontDir = "/no/such/fonts";
  auto dev = RenderDevice::Create(cfg);
  ASSERT_TRUE(dev);
  dev->BeginFrame(Color::Black());
  dev->GetCanvas().Text("hello", {0, 0});
  dev->GetCanvas().Text("again", {0, 20});
  dev->EndFrame();
  // Measuring without a font gives zero width. It is a third use of the missing font and comes
  // before the count, which must still be one.
  EXPECT_EQ(dev->GetCanvas().MeasureText("hello").x, 0);
  EXPECT_EQ(capture.Count("cannot open font"), 1);
  const Image img = Frame(*dev);
  for (uint32_t p : img.pixels) ASSERT_EQ(p & 0xFFFFFFu, 0u);
}

}  // namespace
}  // namespace rb
