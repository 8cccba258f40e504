#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "engine/render/SpriteLibrary.h"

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

// A marker square to the sprite's local right (x 0.6..1), and a tinted dot at its origin.
constexpr const char* kMarker = R"({"marker": [
  {"type": "poly", "points": [[0.6,-0.2],[1,-0.2],[1,0.2],[0.6,0.2]], "color": "#FF0000"},
  {"type": "circle", "r": 0.15, "tint": true}
]})";

TEST(DrawSprite, TurnsMirrorsAndTints) {
  SpriteLibrary lib;
  ASSERT_EQ(lib.LoadText(kMarker, "marker"), 1);
  const VectorSprite& s = *lib.Find("marker");
  auto dev = test::MakeHeadless(200, 120);
  const Vec2 at{100, 60};
  struct Case {
    float angle;
    Vec2 scale;
    Vec2 marker;  // where the red square lands, relative to `at`
  } cases[] = {
      {0, {40, 40}, {32, 0}},
      {90, {40, 40}, {0, -32}},   // counter-clockwise: local right turns to screen up
      {-90, {40, 40}, {0, 32}},
      {0, {-40, 40}, {-32, 0}},   // mirrored
      {90, {-40, 40}, {0, 32}},   // mirrored, then turned
      {0, {40, -40}, {32, 0}},
  };
  for (const Case& c : cases) {
    dev->BeginFrame(Color::Black());
    DrawSprite(dev->GetCanvas(), s, at, c.angle, c.scale, Color(0, 0, 1, 1));
    dev->EndFrame();
    const Image img = Frame(*dev);
    const Vec2 m = at + c.marker, opposite = at - c.marker;
    EXPECT_TRUE(NearColor(img.At(static_cast<int>(m.x), static_cast<int>(m.y)), Color(1, 0, 0)))
        << "angle " << c.angle << " scale " << c.scale.x << "," << c.scale.y;
    EXPECT_TRUE(NearColor(img.At(static_cast<int>(opposite.x), static_cast<int>(opposite.y)), Color::Black()))
        << "angle " << c.angle << " scale " << c.scale.x << "," << c.scale.y;
    EXPECT_TRUE(NearColor(img.At(100, 60), Color(0, 0, 1)));
  }
}

}  // namespace
}  // namespace rb
