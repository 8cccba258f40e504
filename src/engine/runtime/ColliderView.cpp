// The developer tools' collider view: every shape the physics engine holds, outlined as
// the camera sees it (its silhouette on the screen's plane) in its layer's colour; trigger
// volumes fainter, sleeping bodies and scenery dimmer than moving bodies; the last step's
// contact points as yellow dots with their normals; joint anchors as cyan rings, with a red
// line between the two anchors of a stretched joint. A legend names the layers shown.
#include <algorithm>
#include <cmath>

#include "engine/physics/Layers.h"
#include "engine/render/Canvas.h"
#include "engine/render/View2D.h"
#include "engine/runtime/DevOverlay.h"
#include "engine/scene/World.h"

namespace rb {

namespace {

// Layer 0 in white; every other layer its own bright hue, a golden angle from the last, so
// no two of the 32 look alike.
Color LayerColor(int layer) {
  if (layer == 0) return Color::White();
  const float h = std::fmod(static_cast<float>(layer) * 137.508f, 360.0f) / 60.0f;
  const float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  const float v = 1.0f, c = 0.75f, m = v - c;  // bright, a little short of full saturation
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = c * x; break;
    case 1: r = c * x, g = c; break;
    case 2: g = c, b = c * x; break;
    case 3: g = c * x, b = c; break;
    case 4: r = c * x, b = c; break;
    default: r = c, b = c * x; break;
  }
  return Color(r + m, g + m, b + m, 1);
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull of `pts` into `out` (monotone chain); `pts` is sorted in place.
void Hull(std::vector<Vec2>& pts, std::vector<Vec2>& out) {
  out.clear();
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) {
    out = pts;
    return;
  }
  out.resize(pts.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
    out[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(out[k - 2], out[k - 1], pts[i - 1]) <= 0) --k;
    out[k++] = pts[i - 1];
  }
  out.resize(k - 1);
}

const Color kUnder = Color(0, 0, 0, 0.55f);

Vec3 AxisVector(int axis) { return axis == 0 ? Vec3(1, 0, 0) : axis == 2 ? Vec3(0, 0, 1) : Vec3(0, 1, 0); }

}  // namespace

void DevOverlay::DrawColliders(Canvas& c, float w, float h) {
  Camera* cam = Camera::main();
  if (!cam) return;
  const View2D view = cam->ViewFor(w, h);
  const float ppu = view.PixelsPerUnit();
  const float s = h / 720.0f;
  const float line = std::max(1.0f, 1.5f * s);
  world().physics().CollectDebugView(physicsView_);
  uint32_t layersShown = 0;
  // Hundreds of thin outlines: smoothing their edges would cost more than the game's own
  // drawing in the software renderer, and a debugging view needs none.
  const bool smooth = c.AntiAlias();
  c.SetAntiAlias(false);

  for (const DebugShape& shape : physicsView_.shapes) {
    Color col = LayerColor(shape.layer);
    if (!shape.body || !shape.awake) col = col.Scaled(0.7f);
    col = col.WithAlpha(shape.trigger ? 0.45f : 0.95f);
    layersShown |= 1u << (shape.layer & 31);
    // A dark line under each outline keeps it apart from a body of the same colour.
    if (shape.kind == ShapeKind::Sphere) {
      const Vec2 centre = view.WorldToScreen(shape.pose.position);
      c.Ring(centre, shape.radius * ppu, line + 2 * s, kUnder);
      c.Ring(centre, shape.radius * ppu, line, col);
      continue;
    }
    scratch_.clear();
    switch (shape.kind) {
      case ShapeKind::Box: {
        const Vec3 e = shape.halfExtents;
        for (int i = 0; i < 8; ++i) {
          const Vec3 corner((i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z);
          scratch_.push_back(view.WorldToScreen(shape.pose.TransformPoint(corner)));
        }
        break;
      }
      case ShapeKind::Capsule: {
        // Two caps, each a circle on the screen whatever the turn.
        const Vec3 along = shape.pose.rotation * AxisVector(shape.axis) * shape.halfHeight;
        const float r = shape.radius * ppu;
        for (const Vec3& end : {shape.pose.position + along, shape.pose.position - along}) {
          const Vec2 centre = view.WorldToScreen(end);
          for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
            scratch_.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
          }
        }
        break;
      }
      case ShapeKind::ConvexHull:
        for (int i = 0; i < shape.pointCount; ++i) {
          const Vec3& p = physicsView_.hullPoints[static_cast<size_t>(shape.firstPoint + i)];
          scratch_.push_back(view.WorldToScreen(shape.pose.TransformPoint(p)));
        }
        break;
      case ShapeKind::Sphere: break;
    }
    Hull(scratch_, hull_);
    if (hull_.size() >= 2) {
      c.Polyline(hull_, line + 2 * s, kUnder, true);
      c.Polyline(hull_, line, col, true);
    }
  }

  for (const DebugJoint& j : physicsView_.joints) {
    const Vec2 a = view.WorldToScreen(j.anchor);
    const Vec2 b = view.WorldToScreen(j.connectedAnchor);
    if ((a - b).Length() > 1.5f) c.Line(a, b, line, Color::Rgb255(255, 70, 70));
    c.Ring(a, 3.5f * s, line, Color::Rgb255(80, 230, 255));
  }
  for (const ContactPoint& p : physicsView_.contacts) {
    const Vec2 at = view.WorldToScreen(p.point);
    c.Line(at, at + view.WorldToScreenVector(p.normal).Normalized() * (12 * s), line, Color::Rgb255(255, 220, 60, 200));
    c.FillCircle(at, 3 * s, Color::Rgb255(255, 230, 70));
  }

  c.SetAntiAlias(smooth);

  // The legend: the layers on screen, bottom left, above where a match's power-ups sit.
  TextStyle st;
  st.size = CrispTextSize(15 * s);
  st.v = Align::Middle;
  st.outline = Color(0, 0, 0, 0.75f);
  st.outlineWidth = 2 * s;
  float y = h - 92 * s;
  for (int layer = layers::kCount - 1; layer >= 0; --layer) {
    if (!(layersShown & (1u << layer))) continue;
    c.FillCircle({16 * s, y}, 5 * s, LayerColor(layer));
    st.color = LayerColor(layer);
    c.Text(LayerMask::LayerToName(layer).empty() ? std::to_string(layer) : LayerMask::LayerToName(layer), {26 * s, y}, st);
    y -= 18 * s;
  }
}

}  // namespace rb
