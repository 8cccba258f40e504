/*
 * Fits things to the screen once, as they are created: one component shrinks its object on narrow
 * screens, the other measures the main camera's view and builds box colliders around it. A later
 * change of screen shape or camera is not followed.
 */
#include "arena/ScreenFit.h"

#include "arena/ArenaUtil.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"

namespace rb {

void ScaleOnTabletDevice::OnCreate() {
  const float r = arena::ScreenAspect();
  // On a 4:3 screen r is 1.333, so the scale is multiplied by 1.333 / 1.778 = 0.75.
  if (r < baseRatio) transform().SetLocalScale(transform().localScale() * (r / baseRatio));
}

void BoxController::OnCreate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  cameraPos = cam->transform().position();
  const Vec2 px = arena::ScreenPixels();
  View2D v = cam->ViewFor(px.x, px.y);
  const float w = 0.5f * Vec3::Distance(v.ScreenToWorld({0, 0}), v.ScreenToWorld({px.x, 0}));
  const float h = 0.5f * Vec3::Distance(v.ScreenToWorld({0, 0}), v.ScreenToWorld({0, px.y}));
  screenSize = {w, h};
  const float d = colDepth;
  auto wall = [&](const char* name, Vec3 scale, Vec3 pos) {
    GameObject& g = world().CreateObject(name, &transform());
    g.AddComponent<BoxCollider>();
    g.transform().SetLocalScale(scale);
    g.transform().SetPosition(pos);
    return &g;
  };
  // Each centre lies half a thickness beyond the view's edge, which puts the inner face on the
  // edge.
  rightCollider = wall("Right", {d, 2 * h, d}, {cameraPos.x + w + d / 2, cameraPos.y, zPosition});
  leftCollider = wall("Left", {d, 2 * h, d}, {cameraPos.x - w - d / 2, cameraPos.y, zPosition});
  bottomCollider = wall("Bottom", {2 * w, d, d}, {cameraPos.x, cameraPos.y - h - d / 2, zPosition});
}

}  // namespace rb
