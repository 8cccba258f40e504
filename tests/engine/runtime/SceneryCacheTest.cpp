// Scenery drawn once into a picture and copied must look exactly as if drawn every frame,
// and be redrawn only when a piece of it moves or changes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/World.h"

using namespace rb;

namespace {

struct Scenery : ::testing::Test {
  std::unique_ptr<RenderDevice> dev = RenderDevice::Create(RenderConfig{.width = 320, .height = 180, .headless = true});
  World world;
  std::vector<SpriteRenderer*> pieces;
  SpriteRenderer* mover = nullptr;

  void SetUp() override {
    ASSERT_NE(dev, nullptr);
    GameObject& cam = world.CreateObject("camera");
    cam.transform().SetPosition({-10, 0, 0});
    auto& c = cam.AddComponent<Camera>();
    c.orthographicSize = 3;
    c.backgroundColor = Color::Rgb255(20, 30, 40);
    for (int i = 0; i < 3; ++i) {
      GameObject& g = world.CreateObject("piece");
      g.transform().SetPosition({0, -1.5f + i * 0.8f, -3.0f + i * 2.5f});
      auto& sr = g.AddComponent<SpriteRenderer>();
      sr.ownSprite = shapes::Rect({2.0f, 0.6f}, Color::Rgb255(90 + 40 * i, 140, 80));
      sr.sortingLayerName = "Ground";
      sr.sortingOrder = i;
      pieces.push_back(&sr);
    }
    GameObject& m = world.CreateObject("mover");
    m.transform().SetPosition({0, 1.5f, 0});
    mover = &m.AddComponent<SpriteRenderer>();
    mover->ownSprite = shapes::Rect({0.8f, 0.8f}, Color::Rgb255(240, 60, 60));
  }
  Image Frame() {
    dev->BeginFrame(Color::Rgb255(20, 30, 40));
    RenderSystem::Get().DrawWorld(dev->GetCanvas(), 320, 180, nullptr);
    dev->EndFrame();
    Image im;
    dev->ReadFrame(im);
    return im;
  }
  static int Differences(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) n += a.Argb(x, y) != b.Argb(x, y);
    }
    return n;
  }
  void Cache(bool on) {
    for (SpriteRenderer* p : pieces) p->cacheAsScenery = on;
  }
};

TEST_F(Scenery, ThePictureLooksLikeDrawingEveryFrameAndIsDrawnOnce) {
  Image live = Frame();
  Cache(true);
  int paints = RenderSystem::Get().sceneryPaints();
  Image cached;
  for (int i = 0; i < 40; ++i) cached = Frame();
  EXPECT_EQ(RenderSystem::Get().sceneryPaints(), paints + 1);
  EXPECT_EQ(Differences(live, cached), 0);
}

// A piece that moves once it is in the picture is drawn live from then on: each time a
// piece left the picture and joined it again (a spring's pad, a belt's frames taking
// turns) the whole picture was painted again.
TEST_F(Scenery, APieceThatMovesLeavesThePictureForGood) {
  for (int i = 0; i < 2; ++i) {  // two more, so that a picture is still worth making
    GameObject& g = world.CreateObject("piece");
    g.transform().SetPosition({0, -2.2f, -4.0f + i * 6.0f});
    auto& sr = g.AddComponent<SpriteRenderer>();
    sr.ownSprite = shapes::Rect({1.0f, 0.4f}, Color::Rgb255(60, 90 + 50 * i, 160));
    sr.sortingLayerName = "Ground";
    pieces.push_back(&sr);
  }
  Cache(true);
  for (int i = 0; i < 40; ++i) Frame();
  int paints = RenderSystem::Get().sceneryPaints();
  pieces[1]->transform().SetPosition({0, 0.5f, 1.0f});
  Image moved = Frame();  // drawn live at its new place at once
  EXPECT_EQ(RenderSystem::Get().sceneryPaints(), paints + 1) << "painted once without it";
  for (int i = 0; i < 40; ++i) Frame();
  pieces[1]->transform().SetPosition({0, 0.2f, 1.5f});
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(RenderSystem::Get().sceneryPaints(), paints + 1) << "its later moves cost no painting";
  const Image cached = Frame();
  Cache(false);
  const Image reference = Frame();
  EXPECT_EQ(Differences(cached, reference), 0);
  // A piece hidden a while and shown again stays out of the picture too.
  Cache(true);
  for (int i = 0; i < 40; ++i) Frame();
  paints = RenderSystem::Get().sceneryPaints();
  pieces[2]->gameObject().SetActive(false);
  for (int i = 0; i < 5; ++i) Frame();
  pieces[2]->gameObject().SetActive(true);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(RenderSystem::Get().sceneryPaints(), paints + 1);
  EXPECT_EQ(Differences(Frame(), reference), 0);
}

TEST_F(Scenery, AShakingCameraSlidesOverThePicture) {
  Cache(true);
  for (int i = 0; i < 40; ++i) Frame();
  int paints = RenderSystem::Get().sceneryPaints();
  Camera* cam = Camera::main();
  cam->transform().SetPosition({-10, 0.1f, -0.15f});  // a few pixels off
  Image shaken = Frame();
  EXPECT_EQ(RenderSystem::Get().sceneryPaints(), paints) << "no redraw for a small shake";
  Cache(false);
  EXPECT_LT(Differences(shaken, Frame()), 320 * 180 / 100) << "at most a sliver of edge pixels differ";
}

}  // namespace
