// Draws one frame with every primitive, markup text, sprites, a layer and particles, and
// saves it as render_showcase.png (in the working folder, or $RB_SHOWCASE_PNG) so a
// person can look at it. The checks are coarse: each primitive put colour where it should.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RenderTestSupport.h"
#include "core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/View2D.h"

namespace rb {
namespace {

// Issues draw calls only, so it must run between BeginFrame and EndFrame, with `background`
// already filled. Positions are pixels of a 1280x720 frame, and the test samples some of them by
// number: moving a shape here means moving its check too.
void DrawShowcase(RenderDevice& dev, const SpriteLibrary& sprites, LayerId background, const ParticleEmitter& sparks,
                  const ParticleEmitter& streaks) {
  Canvas& c = dev.GetCanvas();
  c.DrawLayer(background, {0, 0, 1280, 720});
  // Twelve spokes 15 degrees apart cover half a turn. Widths grow from 1 to 17.5 px, and green
  // climbs from 60 to 225, which stays within 8 bits.
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kPi / 12;
    c.Line({150, 150}, Vec2{150, 150} + Vec2{std::cos(a), std::sin(a)} * 110, 1 + static_cast<float>(i) * 1.5f,
           Color::Rgb255(230, 60 + i * 15, 40));
  }
  const std::vector<Vec2> zig{{300, 60}, {360, 200}, {420, 70}, {480, 210}, {540, 90}, {560, 95}};
  c.Polyline(zig, 14, Color::Rgb255(40, 200, 90));
  c.Polyline(zig, 4, Color(1, 1, 1, 0.5f));
  c.Polyline(std::vector<Vec2>{{620, 60}, {760, 200}, {620, 200}}, 10, Color(0.2f, 0.5f, 1.0f, 0.6f), true);
  std::vector<Vec2> star;
  // Even corners lie 80 px out and odd ones 35 px, 36 degrees apart. Starting at -90 degrees puts
  // the first tip at (880, 60), straight up, since screen y runs down.
  for (int k = 0; k < 10; ++k) {
    const float a = static_cast<float>(k) * kPi / 5 - kPi / 2;
    const float r = k % 2 ? 35.0f : 80.0f;
    star.push_back({880 + std::cos(a) * r, 140 + std::sin(a) * r});
  }
  c.FillPolygon(star, Color::Rgb255(250, 210, 40));
  c.FillCircle({1030, 140}, 60, Color::Rgb255(200, 40, 160));
  c.Ring({1160, 140}, 50, 12, Color(0.1f, 0.9f, 0.9f, 0.8f));
  c.Arc({1160, 140}, 25, 0, 270, 8, Color::White());
  c.FillRect({40, 300, 140, 80}, Color::Rgb255(90, 90, 220));
  c.FillRoundedRect({220, 300, 200, 80}, 24, Color::Rgb255(240, 140, 40));
  c.FillRoundedRect({220, 384, 200, 4}, 2, Color::Rgb255(160, 80, 20));
  c.VerticalGradient({460, 300, 140, 80}, Color::Rgb255(255, 0, 0), Color(0, 0, 1, 0.3f));

  TextStyle label;
  label.size = 28;
  // [abc] is not a colour code and must show as typed. The escaped bytes are one UTF-8 character,
  // so text beyond ASCII is drawn as well.
  c.Text("Coins [FFD700]1.250[-] and [4FA8FF]XP[-] [abc]\nsecond line \xE2\x88\x9E", {640, 300}, label);
  TextStyle title;
  title.size = 64;
  title.bold = true;
  title.h = Align::Center;
  title.v = Align::Middle;
  title.color = Color::Rgb255(255, 230, 0);
  title.outline = Color::Black();
  title.outlineWidth = 3;
  c.Text("FIGHT!", {1130, 380}, title);

  float x = 100;
  // Each sprite gets a column 160 px wide: upright above, then turned by 20 degrees and mirrored
  // through the negative x scale below.
  for (const auto& [name, sprite] : sprites.All()) {
    DrawSprite(c, sprite, {x, 520}, 0, {60, 60}, Color::Rgb255(255, 80, 80));
    DrawSprite(c, sprite, {x, 640}, 20, {-40, 40}, Color::Rgb255(80, 80, 255));
    x += 160;
  }

  // Centred on the world origin at 72 px per unit, so the spark emitter at y 2, z -6 lands at
  // (1072, 216).
  const View2D view({0, 0}, 5, 1280, 720);
  sparks.Draw(c, view);
  streaks.Draw(c, view);

  // A stickman: thick round-capped limbs and a solid head.
  const Color team = Color::Rgb255(230, 40, 40);
  // The limbs start from the shared hip and neck, so their round caps overlap at the joints. Being
  // drawn last keeps sprites and particles from covering the torso pixel that is checked.
  const Vec2 hip{1000, 560}, neck{1000, 470};
  c.Line(hip, neck, 13, team);
  c.Line(hip, {975, 640}, 13, team);
  c.Line(hip, {1030, 640}, 13, team);
  c.Polyline(std::vector<Vec2>{neck, {960, 510}, {940, 470}}, 13, team);
  c.Polyline(std::vector<Vec2>{neck, {1040, 500}, {1080, 490}}, 13, team);
  c.FillCircle({1000, 445}, 22, team);
}

TEST(Showcase, EveryPrimitiveLandsInTheSavedFrame) {
  // Opened before the device is made, so errors logged during setup also reach the last check.
  log::Capture capture;
  auto dev = test::MakeHeadless(1280, 720);
  ASSERT_TRUE(dev);
  Canvas& c = dev->GetCanvas();
  const LayerId background = c.CreateLayer(1280, 720, true);
  // The layer is filled once, before the frame begins; DrawShowcase then copies it as a whole.
  ASSERT_TRUE(c.BeginLayer(background));
  c.VerticalGradient({0, 0, 1280, 720}, Color::Rgb255(40, 60, 110), Color::Rgb255(150, 180, 220));
  c.FillPolygon(std::vector<Vec2>{{0, 600}, {200, 520}, {420, 580}, {640, 500}, {900, 560}, {1280, 520}, {1280, 720}, {0, 720}},
                Color::Rgb255(60, 80, 70));
  c.EndLayer();

  SpriteLibrary sprites;
  ASSERT_GE(sprites.LoadFolder(std::string(RB_CONTENT_DIR) + "/sprites"), 3);

  ParticleSettings spark;
  spark.bursts = {{0, 60}};
  spark.rateOverTime = 0;
  spark.lifetime = {0.5f, 1.0f};
  spark.speed = {2, 5};
  spark.size = {0.1f, 0.3f};
  spark.gravity = 5;
  spark.startColor = Color::Rgb255(255, 200, 80);
  spark.colorOverLife = {{0, Color::White()}, {1, Color(1, 0.3f, 0.1f, 0)}};
  ParticleEmitter sparks(spark, 7);
  sparks.SetPosition({0, 2, -6});
  sparks.Play();
  // Copied after the spark is fully set, so burst, rate, lifetime and colour curve are shared. A
  // change to those above alters both emitters.
  ParticleSettings streak = spark;
  streak.renderMode = ParticleRenderMode::Streak;
  streak.shape = EmitShape::Cone;
  streak.coneAngle = 20;
  streak.startColor = Color::White();
  streak.size = {0.05f, 0.08f};
  streak.speed = {8, 12};
  streak.gravity = 0;
  ParticleEmitter streaks(streak, 3);
  streaks.SetPosition({0, 2, -9});
  streaks.SetDirection({0, 1, -1});
  streaks.Play();
  // Twenty steps make a third of a second, less than the shortest lifetime of 0.5 s, so the sparks
  // are still alive when drawn. The faster streaks stop after 8 steps, having flown about 1.1 to
  // 1.6 units.
  for (int i = 0; i < 20; ++i) {
    sparks.Update(1 / 60.0f);
    if (i < 8) streaks.Update(1 / 60.0f);
  }

  dev->BeginFrame(Color::Black());
  DrawShowcase(*dev, sprites, background, sparks, streaks);
  dev->EndFrame();
  const char* env = std::getenv("RB_SHOWCASE_PNG");
  // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(dev->SavePng(env ? env : "render_showcase.png"));

  const Image img = test::Frame(*dev);
  EXPECT_TRUE(test::NearColor(img.At(1030, 110), Color::Rgb255(200, 40, 160)));  // disc
  EXPECT_TRUE(test::NearColor(img.At(880, 140), Color::Rgb255(250, 210, 40)));   // star's middle
  // The sky's gradient is vertical, so one row has one sky colour. Column 590 is free of shapes:
  // it lies between the zigzag and the triangle.
  EXPECT_TRUE(test::NearColor(img.At(820, 100), img.At(590, 100)));              // between the star's points: sky
  EXPECT_TRUE(test::NearColor(img.At(320, 340), Color::Rgb255(240, 140, 40)));   // rounded rect
  EXPECT_TRUE(test::NearColor(img.At(1000, 520), Color::Rgb255(230, 40, 40)));   // torso
  EXPECT_TRUE(test::NearColor(img.At(100, 700), Color::Rgb255(60, 80, 70)));     // ground from the layer
  int gold = 0;
  for (int y = 300; y < 340; ++y) {
    // Exact glyph positions are not relied on: the 260x40 px area is searched, and blended glyph
    // edges outside the tolerance do not count.
    for (int x2 = 640; x2 < 900; ++x2) gold += test::NearColor(img.At(x2, y), Color::Rgb255(255, 215, 0), 12) ? 1 : 0;
  }
  EXPECT_GT(gold, 30);  // the [FFD700] run
  EXPECT_FALSE(capture.Contains("error")) << capture.Text();
}

}  // namespace
}  // namespace rb
