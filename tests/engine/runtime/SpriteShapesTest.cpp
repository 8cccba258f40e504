// Sprites built in code draw what they describe, at any uniform size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/VectorSprite.h"
#include "engine/runtime/SpriteShapes.h"

using namespace rb;

TEST(SpriteShapes, LinesBuiltInCodeAreDrawn) {
  auto dev = RenderDevice::Create(RenderConfig{.width = 100, .height = 100, .headless = true, .antiAlias = false});
  ASSERT_NE(dev, nullptr);
  VectorSprite s;
  std::vector<Vec2> pts{{-1, 0}, {1, 0}};
  shapes::AddLine(s, pts, 0.2f, Color::Rgb255(255, 0, 0));
  dev->BeginFrame(Color::Rgb255(0, 0, 0));
  DrawSprite(dev->GetCanvas(), s, {50, 50}, 0, {20, 20});  // uniform scale: drawn from the points
  dev->EndFrame();
  Image im;
  ASSERT_TRUE(dev->ReadFrame(im));
  EXPECT_GT(im.At(50, 50).r, 0.9f) << "the middle of the line";
  EXPECT_GT(im.At(35, 50).r, 0.9f);
  EXPECT_LT(im.At(50, 40).r, 0.1f) << "outside the stroke";
}
