#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpritePictures.h"

namespace rb {
namespace {

using test::Frame;
using test::NearColor;

TEST(SpriteLibrary, LoadsTheGoodShapesAndLogsEachBadOne) {
  log::Capture capture;
  SpriteLibrary lib;
  const int loaded = lib.LoadText(R"({
    "_note": "comments are skipped",
    "mixed": {"shapes": [
      {"type": "poly", "points": [[0,0],[1,0],[0,1]], "color": "#FF0000"},
      {"type": "hexagon", "color": "#FF0000"},
      {"type": "poly", "points": [[0,0],[1,0]], "color": "#FF0000"},
      {"type": "circle", "r": -1, "color": "#00FF00"},
      {"type": "circle", "r": 0.5, "color": "green"},
      {"type": "poly", "points": [[0,0],[4,3],[4,0],[0,2]], "color": "#FF0000"},
      {"type": "line", "points": [[0,0],[1,1]], "width": 0.1, "tint": true},
      {"type": "rect", "min": [0,0], "max": [1,1], "radius": 0.2, "color": "#0000FF80"},
      {"type": "rect", "min": [1,1], "max": [0,0], "color": "#0000FF"}
    ]},
    "nothing": [{"type": "circle", "color": "#FFFFFF"}],
    "bare": [{"type": "circle", "r": 1, "center": [2, 3], "color": "#FFFFFF"}]
  })", "test.json");
  EXPECT_EQ(loaded, 2);
  const VectorSprite* mixed = lib.Find("mixed");
  ASSERT_NE(mixed, nullptr);
  ASSERT_EQ(mixed->shapes.size(), 3u);
  EXPECT_EQ(mixed->shapes[1].kind, SpriteShape::Kind::Line);
  EXPECT_TRUE(mixed->shapes[1].tint);
  EXPECT_NEAR(mixed->shapes[2].color.a, 128 / 255.0f, 1e-6f);
  for (int bad : {1, 2, 3, 4, 5, 8}) {
    EXPECT_TRUE(capture.Contains("test.json: sprite 'mixed' shape " + std::to_string(bad) + ":")) << "shape " << bad;
  }
  EXPECT_TRUE(capture.Contains("unknown type \"hexagon\""));
  EXPECT_TRUE(capture.Contains("crosses itself"));
  EXPECT_TRUE(capture.Contains("sprite 'nothing' has no shape"));
  EXPECT_EQ(lib.Find("nothing"), nullptr);
  const VectorSprite* bare = lib.Find("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_NEAR(bare->boundsMin.x, 1, 1e-4f);
  EXPECT_NEAR(bare->boundsMax.y, 4, 1e-4f);
}

TEST(SpriteLibrary, FolderLoadSkipsABrokenFileAndTheShippedSpritesAreClean) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "rb_sprites_test";
  fs::create_directories(dir);
  std::ofstream(dir / "a_good.json") << R"({"dot": [{"type": "circle", "r": 1, "color": "#FFFFFF"}]})";
  std::ofstream(dir / "b_broken.json") << R"({"oops": [ )";
  std::ofstream(dir / "notes.txt") << "not a sprite file";
  {
    log::Capture capture;
    SpriteLibrary lib;
    EXPECT_EQ(lib.LoadFolder(dir.string()), 1);
    EXPECT_NE(lib.Find("dot"), nullptr);
    EXPECT_TRUE(capture.Contains("b_broken.json: not valid JSON"));
    EXPECT_EQ(lib.LoadFolder((dir / "missing").string()), 0);
    EXPECT_TRUE(capture.Contains("is not a folder"));
  }
  fs::remove_all(dir);

  log::Capture capture;
  SpriteLibrary shipped;
  EXPECT_GE(shipped.LoadFolder(std::string(RB_CONTENT_DIR) + "/sprites"), 3);
  for (const char* name : {"crate", "ball", "flag"}) EXPECT_NE(shipped.Find(name), nullptr) << name;
  EXPECT_FALSE(capture.Contains("sprites:")) << capture.Text();
}

// Marker squares to the sprite's local right (red, x 0.6..1) and up (green, y 0.6..1), and
// a tinted dot at its origin.
constexpr const char* kMarker = R"({"marker": [
  {"type": "poly", "points": [[0.6,-0.2],[1,-0.2],[1,0.2],[0.6,0.2]], "color": "#FF0000"},
  {"type": "poly", "points": [[-0.2,0.6],[0.2,0.6],[0.2,1],[-0.2,1]], "color": "#00FF00"},
  {"type": "circle", "r": 0.15, "tint": true}
]})";

// Drawn as shapes and copied from its picture, the sprite lands the same way: turned,
// mirrored either way, tinted, and at sizes between the picture's size steps.
TEST(DrawSprite, TurnsMirrorsAndTintsAsShapesAndFromItsPicture) {
  SpriteLibrary lib;
  ASSERT_EQ(lib.LoadText(kMarker, "marker"), 1);
  const VectorSprite& s = *lib.Find("marker");
  auto dev = test::MakeHeadless(200, 120);
  const Vec2 at{100, 60};
  struct Case {
    float angle;
    Vec2 scale;
  } cases[] = {
      {0, {40, 40}}, {90, {40, 40}}, {-90, {40, 40}}, {0, {-40, 40}}, {90, {-40, 40}},
      {0, {40, -40}}, {30, {-37, -41}}, {-135, {43, 38}},
  };
  // Where a local point lands: turned counter-clockwise on a screen whose y runs down.
  auto landing = [&](const Case& c, Vec2 local) {
    const float a = c.angle * kDeg2Rad, x = local.x * c.scale.x, y = local.y * c.scale.y;
    return at + Vec2{std::cos(a) * x - std::sin(a) * y, -(std::sin(a) * x + std::cos(a) * y)};
  };
  for (bool pictured : {false, true}) {
    for (const Color tint : {Color(0, 0, 1, 1), Color(1, 1, 1, 1)}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (pictured ? "picture" : "shapes") << ", angle " << c.angle << " scale "
                                        << c.scale.x << "," << c.scale.y);
        dev->BeginFrame(Color::Black());
        if (pictured) {
          EXPECT_TRUE(dev->GetCanvas().Pictures().Draw(dev->GetCanvas(), s, at, c.angle, c.scale, tint, 1.0f));
        } else {
          DrawSprite(dev->GetCanvas(), s, at, c.angle, c.scale, tint);
        }
        dev->EndFrame();
        const Image img = Frame(*dev);
        auto pixel = [&](Vec2 p) { return img.At(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); };
        EXPECT_TRUE(NearColor(pixel(landing(c, {0.8f, 0})), Color(1, 0, 0), 8));
        EXPECT_TRUE(NearColor(pixel(landing(c, {0, 0.8f})), Color(0, 1, 0), 8));
        EXPECT_TRUE(NearColor(pixel(landing(c, {-0.8f, 0})), Color::Black()));
        EXPECT_TRUE(NearColor(pixel(landing(c, {0, -0.8f})), Color::Black()));
        EXPECT_TRUE(NearColor(pixel(at), tint, 8));
      }
    }
  }
  // One picture per size step and tint, kept for the next frames.
  EXPECT_LE(dev->GetCanvas().Pictures().Count(), 2 * 4);
}

// Pictures stay within their budget: the least recently used go, a frame makes only so
// many, a sprite too big for one is drawn as shapes, and a new size is stretched from the
// sprite's picture until it holds for a second frame.
TEST(SpritePictures, KeepToTheirLimitsAndPictureOnlySizesThatHold) {
  SpriteLibrary lib;
  ASSERT_EQ(lib.LoadText(kMarker, "marker"), 1);
  const VectorSprite& s = *lib.Find("marker");
  auto dev = test::MakeHeadless(200, 120);
  Canvas& c = dev->GetCanvas();
  SpritePictures pictures({.maxPictures = 3, .maxPixels = 1'000'000, .maxSide = 2048, .maxArea = 40'000, .newPerFrame = 2});
  auto frame = [&](std::initializer_list<float> sizes) {
    dev->BeginFrame(Color::Black());
    pictures.NewFrame();
    for (float size : sizes) EXPECT_TRUE(pictures.Draw(c, s, {100, 60}, 0, {size, size}, Color::White(), 1)) << size;
    dev->EndFrame();
  };
  frame({10, 12});
  EXPECT_EQ(pictures.Count(), 1) << "seen first at 10; 12 is stretched from it";
  frame({12, 13});
  EXPECT_EQ(pictures.Count(), 2) << "12 held, 13 did not yet";
  frame({11, 13.5f, 14, 15});  // a size that keeps changing is never pictured
  frame({11.5f, 14, 14.5f});
  EXPECT_EQ(pictures.Count(), 3) << "14 held from the frame before and is pictured";
  frame({30});  // more than twice the newest picture: pictured at once
  EXPECT_EQ(pictures.Count(), 3) << "the oldest went";
  frame({31, 32, 33});
  frame({31, 32, 33});
  EXPECT_EQ(pictures.Count(), 3);
  dev->BeginFrame(Color::Black());
  pictures.NewFrame();
  EXPECT_FALSE(pictures.Draw(c, s, {100, 60}, 0, {200, 200}, Color::White(), 1)) << "400 px square is too big";
  dev->EndFrame();
  EXPECT_LE(pictures.Pixels(), 1'000'000);
  pictures.Clear(&c);
  EXPECT_EQ(pictures.Count(), 0);
}

}  // namespace
}  // namespace rb
