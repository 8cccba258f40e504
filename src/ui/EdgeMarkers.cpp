#include "ui/EdgeMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Canvas.h"
#include "fight/MatchContext.h"
#include "fight/ServiceCalls.h"
#include "stickman/CharacterInformation.h"
#include "stickman/CharacterRenderer.h"
#include "ui/Widgets.h"

namespace rb {

std::vector<EdgeMarkers::Marker> EdgeMarkers::Find(float w, float h) {
  std::vector<Marker> out;
  const MatchContext* match = MatchContext::Current();
  Camera* cam = Camera::main();
  if (!match || !cam || w <= 0 || h <= 0) return out;
  const View2D view = cam->ViewFor(w, h);
  const float s = ui::Scale(h), margin = 30 * s;
  // Below the banner when one shows: an arrow under it would be no help.
  const float top = std::min(h * 0.5f, service::BannerHeight() + margin);
  for (const Ref<CharacterInformation>& r : match->Fighters()) {
    const CharacterInformation* c = r.Get();
    if (!c || !c->isAlive || !c->mainRig || !c->gameObject().activeInHierarchy()) continue;
    const Vec3 hip = c->mainRig->transform().position();
    if (!hip.IsFinite() || view.VisibleWorld().Contains(hip.z, hip.y)) continue;
    const Vec2 p = view.WorldToScreen(hip);
    const Vec2 at{std::clamp(p.x, margin, w - margin), std::clamp(p.y, top, h - margin)};
    Vec2 d = p - at;
    const float len = d.Length();
    d = len > 1e-3f ? d * (1 / len) : Vec2{0, -1};
    out.push_back({at, d, c->characterRenderer ? c->characterRenderer->baseColor : Color::White()});
  }
  return out;
}

void EdgeMarkers::DrawOverlay(Canvas& c, float w, float h) {
  const float s = ui::Scale(h);
  for (const Marker& m : Find(w, h)) {
    // A head in the fighter's colour and a tip pointing out to where the fighter is, with
    // a dark edge so it reads over any sky.
    const Vec2 n{-m.direction.y, m.direction.x};
    const float r = 13 * s;
    const Vec2 tip = m.at + m.direction * (r * 2.1f), base = m.at + m.direction * (r * 0.6f);
    const Vec2 tri[3] = {tip, base + n * (r * 0.95f), base - n * (r * 0.95f)};
    const Vec2 edge[3] = {tip + m.direction * (3 * s), base + n * (r * 0.95f + 3 * s), base - n * (r * 0.95f + 3 * s)};
    const Color dark(0.07f, 0.08f, 0.12f, 0.85f);
    c.FillPolygon(edge, dark);
    c.FillCircle(m.at, r + 3 * s, dark);
    c.FillPolygon(tri, m.color);
    c.FillCircle(m.at, r, m.color);
  }
}

}  // namespace rb
