#include <gtest/gtest.h>

#include "engine/render/View2D.h"

namespace rb {
namespace {

// 720 px high showing 10 world units: 72 px per unit, centred on world (z=2, y=1).
const View2D kView({2, 1}, 5, 1280, 720);

TEST(View2D, WorldMinusZIsScreenRightAndYIsScreenUp) {
  struct Case {
    Vec3 world;
    Vec2 screen;
  } cases[] = {
      {{0, 1, 2}, {640, 360}},
      {{0, 1, 1}, {712, 360}},   // one unit towards -z: right
      {{0, 1, 3}, {568, 360}},   // towards +z: left
      {{0, 2, 2}, {640, 288}},   // up is up
      {{7, 1, 2}, {640, 360}},   // depth does not move anything
      {{0, -4, -6.8889f}, {1280, 720}},
  };
  for (const Case& c : cases) {
    const Vec2 s = kView.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f) << "z=" << c.world.z << " y=" << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 0.01f) << "z=" << c.world.z << " y=" << c.world.y;
  }
  EXPECT_FLOAT_EQ(kView.PixelsPerUnit(), 72.0f);
  const Vec2 right = kView.WorldToScreenVector({0, 0, -1});
  EXPECT_GT(right.x, 0);
  EXPECT_FLOAT_EQ(right.y, 0);
}

TEST(View2D, ScreenToWorldRoundTripsAndBoundsTheScreen) {
  for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{17.5f, 600}, Vec2{640, 360}}) {
    const Vec3 w = kView.ScreenToWorld(p);
    EXPECT_EQ(w.x, 0.0f);
    const Vec2 back = kView.WorldToScreen(w);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
  const WorldRect r = kView.VisibleWorld();
  const Vec3 topLeft = kView.ScreenToWorld({0, 0}), bottomRight = kView.ScreenToWorld({1280, 720});
  EXPECT_NEAR(r.maxZ, topLeft.z, 1e-4f);  // the left edge is the largest z
  EXPECT_NEAR(r.maxY, topLeft.y, 1e-4f);
  EXPECT_NEAR(r.minZ, bottomRight.z, 1e-4f);
  EXPECT_NEAR(r.minY, bottomRight.y, 1e-4f);
}

}  // namespace
}  // namespace rb
