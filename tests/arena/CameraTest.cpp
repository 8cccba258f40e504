// The match camera: physical shakes, the spring that holds it, and fitting the view to
// the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ArenaTestSupport.h"
#include "arena/ArenaScene.h"
#include "arena/CameraFit.h"
#include "arena/CameraShakeController.h"
#include "engine/render/View2D.h"
#include "engine/runtime/Renderers.h"

namespace rb {
namespace {

class CameraTest : public test::ArenaWorld {
 protected:
  Camera& MatchCamera() {
    BuildScope scope(*w);
    return BuildShakingCamera(*w, arena::kCameraPosition, arena::kCameraSize);
  }
};

TEST_F(CameraTest, ShakeKicksInThePlaneDampedByCurrentMotion) {
  Camera& cam = MatchCamera();
  Steps(1);
  auto* shake = CameraShakeController::gInstance();
  ASSERT_TRUE(shake);
  ASSERT_EQ(shake->rig, cam.GetComponent<Rigidbody>());
  Rigidbody& rig = *shake->rig;
  struct Case {
    Vec3 bodyVelocity, direction;
    Vec3 expectedKick;
  } cases[] = {
      {{}, {0, -2, 0}, {0, -2, 0}},               // still: the full strength along the push
      {{0, 0, 2}, {0, 3, 0}, {0, 3.0f / 20, 0}},  // moving at 2: a twentieth
      {{0, 0, 0.4f}, {0, 0, 1}, {0, 0, 1}},       // slower than 0.5: undamped
      {{}, {5, 0, 0}, {}},                        // depth only: nothing moves
      {{}, {3, 4, 0}, {0, 5, 0}},                 // the depth part steers nothing but adds strength
  };
  for (const Case& c : cases) {
    rig.SetVelocity(c.bodyVelocity);
    const Vec3 before = rig.pendingVelocityChange();
    shake->AddShake(c.direction);
    const Vec3 kick = rig.pendingVelocityChange() - before;
    EXPECT_LT(Vec3::Distance(kick, c.expectedKick), 1e-4f) << c.direction.x << "," << c.direction.y << ","
                                                          << c.direction.z;
    Steps(1);
  }
  shake->shakeMultiply = 0.5f;
  rig.SetVelocity({});
  Vec3 before = rig.pendingVelocityChange();
  shake->AddShake({0, 1, 0});
  EXPECT_NEAR((rig.pendingVelocityChange() - before).y, 0.5f, 1e-4f);
  GameObject& menu = w->CreateObject("menu fight");
  shake->menuVisualEffect = &menu;
  before = rig.pendingVelocityChange();
  shake->AddShake({0, 1, 0});
  EXPECT_EQ(rig.pendingVelocityChange(), before);
}

TEST_F(CameraTest, AKickSwingsTheCameraAndItSettlesBackToRest) {
  Camera& cam = MatchCamera();
  Steps(2);
  CameraShakeController::gInstance()->AddShake({0, 0, 3});
  float maxOff = 0;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    maxOff = std::max(maxOff, Vec3::Distance(cam.transform().position(), arena::kCameraPosition));
  }
  EXPECT_GT(maxOff, 0.03f);  // visible: a few pixels
  EXPECT_LT(maxOff, 0.5f);   // but never losing the arena
  RunSeconds(1.0f);
  EXPECT_LT(Vec3::Distance(cam.transform().position(), arena::kCameraPosition), 0.01f);
}

TEST_F(CameraTest, ReturnSpringTurnsTheCameraBackToFaceTheFight) {
  Camera& cam = MatchCamera();
  Steps(1);
  cam.transform().SetRotation(Quat::Euler(0, 70, 0));  // 20 degrees off +x
  const float off0 = Vec3::Angle(cam.transform().forward(), Vec3::Right());
  RunSeconds(0.5f);
  EXPECT_NEAR(off0, 20, 0.1f);
  EXPECT_LT(Vec3::Angle(cam.transform().forward(), Vec3::Right()), 2.0f);
  EXPECT_GE(cam.GetComponent<Rigidbody>()->maxAngularVelocity, 10000);
}

TEST_F(CameraTest, KeepWidthSizesTheViewForTheScreenShape) {
  struct Case {
    float w, h, size;
  } cases[] = {{1024, 768, 4.0f}, {1280, 720, 3.0f}, {1440, 720, 3.0f * 1.7777778f / 2.0f}};
  for (const Case& c : cases) {
    GameObject& g = w->CreateObject("cam");
    auto& cam = g.AddComponent<Camera>();
    cam.SetScreenSize(c.w, c.h);
    auto& keep = g.AddComponent<KeepWidthCamera>();
    keep.baseSize = 3;
    keep.ScaleCamera();
    EXPECT_NEAR(cam.orthographicSize, c.size, 1e-4f) << c.w << "x" << c.h;
    // The visible width is the 16:9 one whatever the shape.
    EXPECT_NEAR(cam.orthographicSize * c.w / c.h, 3 * 1.7777778f, 1e-3f);
    w->DestroyImmediate(&g);
  }
}

// The arena's frame (the one the match uses) on a screen of some shape with some room
// taken by what is drawn over it: the fit must show the whole frame, undistorted (one
// scale both ways, which the view has by its making), inside the free part, its floor line
// above the buttons along the bottom, and as large as that allows: touching the free
// part's sides or its top and bottom.
TEST(FitFrame, ShowsTheWholeArenaInTheFreePartOfAnyScreenAsLargeAsItCan) {
  const ArenaFrame arena{{0, 3.2f}, {5.6f * 16 / 9, 5.6f}, 2.4f};
  struct Case {
    Vec2 screen;
    ScreenRoom room;
  } cases[] = {
      {{1280, 720}, {}},
      {{1280, 400}, {}},
      {{720, 700}, {}},
      {{2340, 1080}, {}},
      {{1280, 720}, {50, 160, 229, 184}},   // the buttons and the banner of a 720 p screen
      {{2340, 1080}, {50, 243, 343, 363}},  // a phone's, the stick's ring reaching high
      {{1024, 768}, {50, 171, 244, 196}},   // a tablet's
      {{1280, 400}, {50, 89, 127, 102}},
      {{1280, 720}, {0, 0, 0, 300}},        // a bottom row reaching above the floor line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " room " +
                 std::to_string(int(c.room.left)) + "/" + std::to_string(int(c.room.bottom)));
    const CameraFrame f = FitFrame(arena, c.screen, c.room);
    const View2D view({f.center.x, f.center.y}, f.orthoSize, c.screen.x, c.screen.y);
    // The frame's corners and floor line on the screen (screen x grows towards -z).
    const Vec2 topLeft = view.WorldToScreen({0, arena.center.y + arena.halfSize.y, arena.center.x + arena.halfSize.x});
    const Vec2 bottomRight = view.WorldToScreen({0, arena.center.y - arena.halfSize.y, arena.center.x - arena.halfSize.x});
    const float floorY = view.WorldToScreen({0, arena.center.y - arena.halfSize.y + arena.floorDepth, 0}).y;
    const float slack = 0.5f;  // px
    EXPECT_GE(topLeft.x, c.room.left - slack);
    EXPECT_LE(bottomRight.x, c.screen.x - c.room.right + slack);
    EXPECT_GE(topLeft.y, c.room.top - slack);
    EXPECT_LE(bottomRight.y, c.screen.y + slack);
    EXPECT_LE(floorY, c.screen.y - c.room.bottom + slack);
    const bool fillsWidth = std::fabs((bottomRight.x - topLeft.x) - (c.screen.x - c.room.left - c.room.right)) < 1;
    const bool fillsHeight = std::fabs(topLeft.y - c.room.top) < 1 &&
                             (std::fabs(bottomRight.y - c.screen.y) < 1 || std::fabs(floorY - (c.screen.y - c.room.bottom)) < 1);
    EXPECT_TRUE(fillsWidth || fillsHeight) << "the frame could be larger";
  }
  // Nothing sensible left free: the whole screen is used instead of nothing.
  const CameraFrame f = FitFrame(arena, {400, 300}, {50, 300, 300, 0});
  EXPECT_NEAR(f.orthoSize, 5.6f * 16 / 9 * 300 / 400, 1e-3f);
}

// Live: a new window shape is fitted at once, while room that changes (the banner coming,
// the buttons giving way) is eased into, and the shake's offset rides on top of both.
TEST_F(CameraTest, TheFitFollowsTheScreenAtOnceAndEasesIntoNewRoom) {
  Camera& cam = MatchCamera();
  auto* fit = cam.GetComponent<FitArenaCamera>();
  ASSERT_TRUE(fit);
  cam.SetScreenSize(1280, 720);
  Steps(2);
  EXPECT_NEAR(cam.orthographicSize, arena::kCameraSize, 1e-3f);
  cam.SetScreenSize(720, 700);
  Steps(1);
  EXPECT_NEAR(cam.orthographicSize, FitFrame(fit->arena, {720, 700}, {}).orthoSize, 1e-3f) << "a resize is taken at once";
  ScreenRoom buttons{50, 100, 120, 0};
  fit->room = [&buttons](Vec2) { return buttons; };
  const CameraFrame target = FitFrame(fit->arena, {720, 700}, buttons);
  Steps(1);
  EXPECT_GT(std::fabs(cam.orthographicSize - target.orthoSize), 1e-3f) << "room changing is eased, not jumped";
  RunSeconds(1.5f);
  EXPECT_NEAR(cam.orthographicSize, target.orthoSize, 1e-3f);
  EXPECT_NEAR(cam.GetComponent<CameraAnchor>()->rest.y, target.center.y, 1e-3f);
  EXPECT_NEAR(cam.transform().position().y, target.center.y, 0.01f);
}

TEST_F(CameraTest, PerspectiveHelperMeasuresTheFightingPlane) {
  GameObject& g = w->CreateObject("cam");
  g.AddComponent<Camera>().SetScreenSize(1280, 720);
  g.transform().SetPosition({-10, 0, 0});
  auto& p = g.AddComponent<CameraPerspectiveHelper>();
  p.fieldOfView = 60;
  const float h = 10 * std::tan(30 * kDeg2Rad), wHalf = h * 1280.0f / 720.0f;
  EXPECT_NEAR(p.GetHalfSizeHeight(), h, 1e-4f);
  EXPECT_NEAR(p.GetHalfSizeWidth(), wHalf, 1e-4f);
  // Screen x grows towards -z: the left edge is at +w.
  Vec2 bottomLeft = p.WorldToScenePoint({0, -h, wHalf});
  Vec2 topRight = p.WorldToScenePoint({0, h, -wHalf});
  EXPECT_NEAR(bottomLeft.x, 0, 1e-2f);
  EXPECT_NEAR(bottomLeft.y, 0, 1e-2f);
  EXPECT_NEAR(topRight.x, 1280, 1e-2f);
  EXPECT_NEAR(topRight.y, 720, 1e-2f);
}

}  // namespace
}  // namespace rb
