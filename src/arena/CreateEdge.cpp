#include "arena/CreateEdge.h"

#include <cmath>

#include "arena/ArenaUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"
#include "fight/MatchContext.h"
#include "stickman/CharacterInformation.h"

namespace rb {

GameObject& CreateEdge::MakeBorder(const char* name) {
  GameObject& g = world().CreateObject(name, &transform());
  g.AddComponent<BoxCollider>();
  g.SetLayer(gamelayers::kBorder);
  // Untagged: the side walls hold fighters in but are no wall to jump off (a fighter
  // pressed against one would climb the edge of the screen).
  return g;
}

void CreateEdge::OnCreate() {
  topCollider = &MakeBorder("Top");
  bottomCollider = &MakeBorder("Bottom");
  rightCollider = &MakeBorder("Right");
  leftCollider = &MakeBorder("Left");
  bottomCollider->tag = "KillOnTouch";

  Camera* cam = camera ? camera : Camera::main();
  const Vec2 px = arena::ScreenPixels();
  float w = 5.6f * 16.0f / 9.0f, h = 5.6f;
  if (frameHalfSize.x > 0 && frameHalfSize.y > 0) {
    w = frameHalfSize.x;
    h = frameHalfSize.y;
  } else if (cam) {
    // Measured as the distance between screen corners turned into world points.
    View2D v = cam->ViewFor(px.x, px.y);
    w = 0.5f * Vec3::Distance(v.ScreenToWorld({0, 0}), v.ScreenToWorld({px.x, 0}));
    h = 0.5f * Vec3::Distance(v.ScreenToWorld({0, 0}), v.ScreenToWorld({0, px.y}));
  }
  screenSize = {w, h};
  const float d = colDepth;
  auto place = [](GameObject* g, Vec3 scale, Vec3 pos) {
    g->transform().SetLocalScale(scale);
    g->transform().SetLocalPosition(pos);
  };
  place(leftCollider, {100, 3 * h, d}, {0, 0, w + d / 2});
  place(rightCollider, {100, 3 * h, d}, {0, 0, -(w + d / 2)});
  // The ceiling reaches over the walls' tops: ending where they begin, it left a seam at
  // each upper corner that a body squeezed in there could be pushed out through.
  place(topCollider, {100, d, 2 * (w + d)}, {0, 1.25f * h + d / 2, 0});
  place(bottomCollider, {100, d, 2 * w}, {0, -(1.25f * h + d / 2), 0});
}

void CreateEdge::OnPhysicsStep() {
  const MatchContext* match = MatchContext::Current();
  if (!match || screenSize.x <= 0) return;
  // The ceiling's lower face in the world.
  const float ceiling = transform().position().y + 1.25f * screenSize.y;
  // Sent back down at a walking pace, not moved: put straight back, a part could land
  // inside whatever is pressed against the ceiling there, and the solver would throw both.
  constexpr float kBack = 3;
  for (const Ref<CharacterInformation>& r : match->Fighters()) {
    CharacterInformation* c = r.Get();
    if (!c) continue;
    for (Rigidbody* rb : c->rigidbodies) {
      if (!rb || rb->isKinematic) continue;
      const Vec3 p = rb->transform().position(), v = rb->velocity();
      if (p.IsFinite() && p.y > ceiling && v.y > -kBack) rb->SetVelocity({v.x, -kBack, v.z});
    }
  }
}

void CreateEdge::UpdateBlockNative(const PanelRect& rect, ViewportOf toViewport, const void* camNative,
                                   bool isShowing) {
  if (!blockNativeCollider) {
    Camera* cam = camera ? camera : Camera::main();
    if (!cam || !toViewport) return;
    Vec2 v1 = toViewport(rect.corners[0], camNative);
    Vec2 v2 = toViewport(rect.corners[2], camNative);
    v1 = {mathf::Clamp01(v1.x), mathf::Clamp01(v1.y)};
    v2 = {mathf::Clamp01(v2.x), mathf::Clamp01(v2.y)};
    const float s = cam->orthographicSize, a = arena::ScreenAspect();
    const float y1 = s * (2 * v1.y) - s, y2 = s * (2 * v2.y) - s;
    const float x1 = (s * a) * (2 * v1.x) - (s * a), x2 = (s * a) * (2 * v2.x) - (s * a);
    GameObject& g = world().CreateObject("UI_Blocker", &transform());
    g.AddComponent<BoxCollider>().size = {100, std::fabs(y2 - y1), std::fabs(x2 - x1)};
    g.transform().SetLocalPosition({0, (y1 + y2) / 2, -(x1 + x2) / 2});
    g.SetLayer(gamelayers::kBorder);
    g.tag = "Ground";
    blockNativeCollider = &g;
  }
  blockNativeCollider->SetActive(isShowing);
}

}  // namespace rb
