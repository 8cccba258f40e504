/*
 * Draws arena pieces as vector sprites from a size and the colours of an ArenaStyle. A builder
 * takes an empty sprite from New, adds its shapes and ends with Done, which works out the bounds.
 * The order of the calls is the layering: outline first, then the smaller body inside it, then
 * details, so moving a call can hide a part. Shapes are placed around the piece's own origin.
 * Random details come from seeds derived from the arguments, so the same input gives the same
 * picture.
 */
#include "arena/PieceArt.h"

#include <algorithm>
#include <span>
#include <cmath>
#include <vector>

#include "core/Random.h"
#include "engine/runtime/SpriteShapes.h"

namespace rb::arena::art {

namespace {

using shapes::AddCircle;
using shapes::AddPolygon;
using shapes::AddRect;

// A thick round-capped line as filled quads and discs. (Sprite line shapes built in code
// are drawn from their point list, which shapes::AddLine leaves empty, so they vanish.)
void AddLine(VectorSprite& s, std::span<const Vec2> pts, float width, Color c) {
  // Writing i + 1 < size, not i < size - 1, keeps an empty list from wrapping the unsigned count.
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[i + 1];
    const Vec2 n = (b - a).Normalized().Perp() * (width * 0.5f);
    // A zero normal would make a quad without area; the discs below still mark both points.
    if (n.SqrLength() <= 0) continue;
    Vec2 q[4] = {a + n, b + n, b - n, a - n};
    AddPolygon(s, q, c);
  }
  // The discs round off the two ends and fill the wedge left open between quads at a bend.
  for (const Vec2& p : pts) AddCircle(s, p, width * 0.5f, c);
}

SpritePtr New() { return std::make_shared<VectorSprite>(); }

// Call it after the last shape, since the bounds are taken from what the sprite holds at that
// moment.
SpritePtr Done(SpritePtr s) {
  shapes::UpdateBounds(*s);
  return s;
}

// Yellow-black warning stripes across a box.
void Stripes(VectorSprite& s, Vec2 mn, Vec2 mx, Color a, Color b, float band) {
  AddRect(s, mn, mx, b);
  const float h = mx.y - mn.y;
  // A band leans right by the box's height h, so the first starts h left of the box to reach its
  // top left corner. The step of two bands leaves the background colour b showing between them.
  for (float x = mn.x - h; x < mx.x; x += band * 2) {
    float x0 = std::max(mn.x, x), x1 = std::min(mx.x, x + band);
    float x2 = std::min(mx.x, x + band + h), x3 = std::max(mn.x, x + h);
    // Skips a band with no width inside the box on either the bottom edge (x0 to x1) or the top
    // edge (x2 and x3). For a box from 0 to 1 with h 0.5 and band 0.25, the band at -0.5 misses
    // the bottom but covers 0 to 0.25 at the top, so it is kept as a triangle.
    if (x1 <= x0 && x2 <= x3) continue;
    std::vector<Vec2> p;
    // A slanted band clipped to the box (approximately: the corners are pulled in).
    p.push_back({std::clamp(x, mn.x, mx.x), mn.y});
    p.push_back({std::clamp(x + band, mn.x, mx.x), mn.y});
    p.push_back({std::clamp(x + band + h, mn.x, mx.x), mx.y});
    p.push_back({std::clamp(x + h, mn.x, mx.x), mx.y});
    AddPolygon(s, p, a);
  }
}

}  // namespace

// An outline rectangle with a smaller body on top; what stays visible around the body is the
// border. FallingPlatform builds on this too.
SpritePtr GroundBody(Vec2 size, const ArenaStyle& st, bool platform, int seed) {
  auto s = New();
  const Color body = platform ? st.platform : st.ground;
  // The shortest side, capped at 0.6, sets the rounding, so big pieces do not get huge corners: a
  // 4 x 1 ground gets 0.108, a platform of that size 0.18.
  const float r = std::min({size.x, size.y, 0.6f}) * (platform ? 0.3f : 0.18f);
  AddRect(*s, {-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, st.outline, r);
  // The border is at most a fifth of the shorter side, so a piece 0.2 high has borders of 0.04 and
  // keeps a body of 0.12.
  const float o = std::min(0.06f, std::min(size.x, size.y) * 0.2f);
  AddRect(*s, {-size.x / 2 + o, -size.y / 2 + o}, {size.x / 2 - o, size.y / 2 - o}, body, std::max(0.0f, r - o));
  // A little texture: darker pebbles or bricks, fewer on small pieces.
  Random rnd(static_cast<uint64_t>(seed) * 2654435761u + 99);
  // One pebble for two square units, rounded down, and at most 60: a 4 x 2 piece gets 4.
  const int n = static_cast<int>(size.x * size.y * 0.5f);
  const Color dark = body.Scaled(0.82f);
  for (int i = 0; i < std::min(n, 60); ++i) {
    Vec2 c{rnd.Range(-size.x / 2 + 0.3f, size.x / 2 - 0.3f), rnd.Range(-size.y / 2 + 0.25f, size.y / 2 - 0.4f)};
    // Thin pieces stay plain. The range for c.y above is size.y - 0.65 long, so it would be
    // reversed on anything much thinner than this limit.
    if (size.y < 0.7f) break;
    float w = rnd.Range(0.15f, 0.4f), h = w * rnd.Range(0.4f, 0.7f);
    AddRect(*s, c - Vec2{w, h} * 0.5f, c + Vec2{w, h} * 0.5f, dark, h * 0.5f);
  }
  return Done(s);
}

// Three layers: the outline, the surface colour, and a thin lighter line just below the upper
// edge.
SpritePtr LandStrip(float width, const ArenaStyle& st, bool platform) {
  auto s = New();
  const Color top = platform ? st.platformTop : st.groundTop;
  const float h = kLandHeight;
  AddRect(*s, {-width / 2, -h / 2}, {width / 2, h / 2}, st.outline, h * 0.45f);
  AddRect(*s, {-width / 2 + 0.04f, -h / 2 + 0.04f}, {width / 2 - 0.04f, h / 2 - 0.03f}, top, h * 0.4f);
  AddRect(*s, {-width / 2 + 0.12f, h / 2 - 0.09f}, {width / 2 - 0.12f, h / 2 - 0.05f}, top.Scaled(1.15f), 0.02f);
  if (st.decorKind == "snow" || st.decorKind == "drift") {
    // Drifts hang over the edge in soft bumps.
    for (float x = -width / 2 + 0.15f; x < width / 2 - 0.1f; x += 0.45f) {
      // Centred on the strip's lower edge, so half of each disc shows below it. A strip 2 wide
      // gets four, at -0.85, -0.4, 0.05 and 0.5.
      AddCircle(*s, {x, -h / 2}, 0.09f, top);
    }
  }
  return Done(s);
}

// A radius of half the height turns the ends into half circles; taking the 0.06 inset off the
// inner radius keeps the border even around them.
SpritePtr ConveyorBody(Vec2 size, const ArenaStyle& st) {
  auto s = New();
  const float r = size.y * 0.5f;
  AddRect(*s, {-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, st.outline, r);
  AddRect(*s, {-size.x / 2 + 0.06f, -size.y / 2 + 0.06f}, {size.x / 2 - 0.06f, size.y / 2 - 0.06f},
          st.metal.Scaled(0.45f), r - 0.06f);
  return Done(s);
}

// Draws only the arrows, to lie over ConveyorBody. A phase shifts them by 0.1, a sixth of their
// spacing, so phases 0 to 5 form a loop: phase 6 would look like phase 0. The sign of dir turns
// both the drift and the arrowheads.
SpritePtr ConveyorFrame(Vec2 size, const ArenaStyle& st, int phase, int dir) {
  auto s = New();
  const float spacing = 0.6f;
  const float off = spacing * static_cast<float>(phase) / 6.0f * static_cast<float>(dir);
  const float yTop = size.y / 2 - 0.12f, yBot = -size.y / 2 + 0.12f, mid = 0;
  // Half the length of the belt without its rounded ends, which bounds where arrows may start.
  const float half = size.x / 2 - size.y * 0.5f;
  // fmod keeps the sign of its first argument, so ten spacings are added to keep a leftward shift
  // positive: phase 2 with dir -1 gives 5.8, which leaves 0.4.
  for (float x = -half + std::fmod(off + spacing * 10, spacing); x < half; x += spacing) {
    const float tip = 0.14f * static_cast<float>(dir);
    Vec2 pts[3] = {{x - tip, yTop}, {x + tip, mid}, {x - tip, yBot}};
    AddLine(*s, pts, 0.07f, st.accent);
  }
  return Done(s);
}

SpritePtr Gear(float radius, const ArenaStyle& st) {
  auto s = New();
  std::vector<Vec2> teeth;
  // Outer and inner points take turns, so 16 points make 8 teeth.
  for (int i = 0; i < 16; ++i) {
    float a = static_cast<float>(i) * kPi / 8.0f;
    float r = i % 2 ? radius * 0.78f : radius;
    teeth.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  AddPolygon(*s, teeth, st.metal);
  AddCircle(*s, {0, 0}, radius * 0.55f, st.metal.Scaled(0.7f));
  AddCircle(*s, {0, 0}, radius * 0.2f, st.outline);
  Vec2 spoke[2] = {{-radius * 0.5f, 0}, {radius * 0.5f, 0}};
  AddLine(*s, spoke, radius * 0.15f, st.outline);
  return Done(s);
}

SpritePtr SpringBase(float width, const ArenaStyle& st) {
  auto s = New();
  AddRect(*s, {-width / 2, -0.14f}, {width / 2, 0.1f}, st.outline, 0.06f);
  Stripes(*s, {-width / 2 + 0.04f, -0.1f}, {width / 2 - 0.04f, 0.06f}, st.accent, st.outline, 0.14f);
  return Done(s);
}

// The coil is a zigzag of seven points rising from 0.05 to 0.47. The plate starts at 0.46 and is
// added later, so it covers the coil's upper end; changing the height of one means changing the
// other.
SpritePtr SpringTop(float width, const ArenaStyle& st) {
  auto s = New();
  std::vector<Vec2> coil;
  for (int i = 0; i <= 6; ++i) coil.push_back({(i % 2 ? 0.3f : -0.3f) * width * 0.6f, 0.05f + 0.07f * static_cast<float>(i)});
  AddLine(*s, coil, 0.07f, st.metal);
  AddRect(*s, {-width / 2, 0.46f}, {width / 2, 0.6f}, st.outline, 0.07f);
  AddRect(*s, {-width / 2 + 0.04f, 0.49f}, {width / 2 - 0.04f, 0.57f}, st.hazard, 0.04f);
  return Done(s);
}

// Starts from a finished platform sprite and calls Done again, because more shapes are added. The
// fixed seed gives platforms of the same size the same pebbles.
SpritePtr FallingPlatform(Vec2 size, const ArenaStyle& st) {
  auto s = GroundBody(size, st, true, 7);
  // Cracks, and warning ends, so it reads as "will not hold".
  const Color crack = st.outline;
  // Cracks stand 0.9 apart and zigzag from the upper edge to the lower: a platform 3 wide gets
  // three, at -1, -0.1 and 0.8.
  for (float x = -size.x / 2 + 0.5f; x < size.x / 2 - 0.3f; x += 0.9f) {
    Vec2 c[4] = {{x, size.y / 2 - 0.05f}, {x + 0.12f, size.y * 0.1f}, {x - 0.06f, -size.y * 0.1f}, {x + 0.08f, -size.y / 2 + 0.05f}};
    AddLine(*s, c, 0.04f, crack);
  }
  // The striped ends reach 0.3 in from the sides, or 15% of the width on platforms narrower than
  // 2, so that the middle stays free.
  const float e = std::min(0.3f, size.x * 0.15f);
  Stripes(*s, {-size.x / 2 + 0.05f, -size.y / 2 + 0.05f}, {-size.x / 2 + e, size.y / 2 - 0.05f}, st.accent, st.outline, 0.1f);
  Stripes(*s, {size.x / 2 - e, -size.y / 2 + 0.05f}, {size.x / 2 - 0.05f, size.y / 2 - 0.05f}, st.accent, st.outline, 0.1f);
  return Done(s);
}

// The wood is the style's platform colour blended with a fixed brown, so crates differ a little
// between styles. Darker boards run along the top and bottom with one diagonal brace between them.
SpritePtr Crate(Vec2 size, const ArenaStyle& st) {
  auto s = New();
  const Color wood = Color::Lerp(st.platform, Color::Rgb255(170, 120, 70), 0.6f);
  AddRect(*s, {-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, st.outline, 0.06f);
  AddRect(*s, {-size.x / 2 + 0.07f, -size.y / 2 + 0.07f}, {size.x / 2 - 0.07f, size.y / 2 - 0.07f}, wood, 0.03f);
  const float b = 0.14f;
  AddRect(*s, {-size.x / 2 + 0.07f, size.y / 2 - 0.07f - b}, {size.x / 2 - 0.07f, size.y / 2 - 0.07f}, wood.Scaled(0.8f));
  AddRect(*s, {-size.x / 2 + 0.07f, -size.y / 2 + 0.07f}, {size.x / 2 - 0.07f, -size.y / 2 + 0.07f + b}, wood.Scaled(0.8f));
  Vec2 d1[2] = {{-size.x / 2 + 0.15f, -size.y / 2 + 0.2f}, {size.x / 2 - 0.15f, size.y / 2 - 0.2f}};
  AddLine(*s, d1, 0.1f, wood.Scaled(0.75f));
  return Done(s);
}

SpritePtr SawBlade(float radius, const ArenaStyle& st) {
  auto s = New();
  // The faint glow reaches past the teeth, so the sprite is 12% larger than the given radius.
  AddCircle(*s, {0, 0}, radius * 1.12f, st.hazard.WithAlpha(0.28f));
  std::vector<Vec2> teeth;
  const int n = 14;
  for (int i = 0; i < n; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / n;
    // The notch sits at 0.6 of the way to the next tip instead of halfway, which makes the teeth
    // lean to one side.
    float b = a + kPi / n * 1.2f;
    teeth.push_back({std::cos(a) * radius, std::sin(a) * radius});
    teeth.push_back({std::cos(b) * radius * 0.78f, std::sin(b) * radius * 0.78f});
  }
  AddPolygon(*s, teeth, st.metal.Scaled(1.1f));
  AddCircle(*s, {0, 0}, radius * 0.62f, st.metal.Scaled(0.85f));
  // Three marks away from the centre make the blade's turning visible.
  for (int i = 0; i < 3; ++i) {
    float a = static_cast<float>(i) * 2 * kPi / 3;
    AddCircle(*s, {std::cos(a) * radius * 0.38f, std::sin(a) * radius * 0.38f}, radius * 0.1f, st.metal.Scaled(0.55f));
  }
  AddCircle(*s, {0, 0}, radius * 0.16f, st.outline);
  return Done(s);
}

// Given the same radius as the blade, this is wider than the blade's own hub disc (0.24 against
// 0.16) and hides it when laid on top.
SpritePtr SawMount(float radius, const ArenaStyle& st) {
  auto s = New();
  AddCircle(*s, {0, 0}, radius * 0.24f, st.outline);
  AddCircle(*s, {0, 0}, radius * 0.11f, st.accent);
  return Done(s);
}

SpritePtr Spikes(Vec2 size, const ArenaStyle& st) {
  auto s = New();
  // The base strip takes at most 35% of the height, so low spikes still stick out above it.
  const float baseH = std::min(0.16f, size.y * 0.35f);
  // The spike count is rounded and the width then fitted to it, so the row fills the piece
  // exactly: 1 wide gives 3 spikes of 0.333. At least one is made, which also keeps w from a
  // division by zero.
  const int n = std::max(1, static_cast<int>(std::round(size.x / 0.32f)));
  const float w = size.x / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    float x0 = -size.x / 2 + w * static_cast<float>(i);
    Vec2 tri[3] = {{x0, -size.y / 2 + baseH}, {x0 + w, -size.y / 2 + baseH}, {x0 + w / 2, size.y / 2}};
    AddPolygon(*s, tri, st.metal.Scaled(1.15f));
    // A darker triangle over the right half of the spike gives it a shaded side.
    Vec2 shade[3] = {{x0 + w / 2, -size.y / 2 + baseH}, {x0 + w, -size.y / 2 + baseH}, {x0 + w / 2, size.y / 2}};
    AddPolygon(*s, shade, st.metal.Scaled(0.8f));
  }
  Stripes(*s, {-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2 + baseH}, st.accent, st.outline, 0.12f);
  return Done(s);
}

// The spikes reach 1.35 times the radius, so the picture is larger than the ball itself.
SpritePtr ChainWeight(float radius, const ArenaStyle& st) {
  auto s = New();
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    Vec2 tip{std::cos(a) * radius * 1.35f, std::sin(a) * radius * 1.35f};
    // The roots of a spike lie at 0.8 of the radius, inside the ball added afterwards, so no gap
    // shows where they meet.
    Vec2 l{std::cos(a + 0.35f) * radius * 0.8f, std::sin(a + 0.35f) * radius * 0.8f};
    Vec2 r{std::cos(a - 0.35f) * radius * 0.8f, std::sin(a - 0.35f) * radius * 0.8f};
    Vec2 tri[3] = {l, r, tip};
    AddPolygon(*s, tri, st.metal.Scaled(1.1f));
  }
  AddCircle(*s, {0, 0}, radius, st.outline);
  AddCircle(*s, {0, 0}, radius * 0.85f, st.metal.Scaled(0.6f));
  AddCircle(*s, {-radius * 0.3f, radius * 0.3f}, radius * 0.2f, st.metal.Scaled(0.9f));
  return Done(s);
}

SpritePtr Hook(const ArenaStyle& st) {
  auto s = New();
  AddRect(*s, {-0.28f, -0.05f}, {0.28f, 0.12f}, st.outline, 0.05f);
  AddCircle(*s, {0, 0}, 0.1f, st.metal);
  return Done(s);
}

// The glow goes slightly past the given size, furthest at the top; the surface itself keeps to it.
SpritePtr HotSurface(Vec2 size, const ArenaStyle& st) {
  auto s = New();
  AddRect(*s, {-size.x / 2 - 0.05f, -size.y / 2 - 0.04f}, {size.x / 2 + 0.05f, size.y / 2 + 0.1f}, st.hazard.WithAlpha(0.3f),
          0.12f);
  AddRect(*s, {-size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2}, st.hazard.Scaled(0.7f), 0.08f);
  // A wavy bright top and a few bubbles.
  std::vector<Vec2> wave;
  // The small tolerance keeps rounding in the repeated 0.1 steps from dropping the last point at
  // the right end.
  for (float x = -size.x / 2 + 0.06f; x <= size.x / 2 - 0.06f + 1e-4f; x += 0.1f) {
    wave.push_back({x, size.y / 2 - 0.08f + 0.04f * std::sin(x * 9.0f)});
  }
  // A very narrow surface may yield fewer than two points, which is no line.
  if (wave.size() >= 2) AddLine(*s, wave, 0.08f, Color::Lerp(st.hazard, st.accent, 0.6f));
  // Seeded from the width alone, so surfaces of equal width and height get the same bubbles, about
  // two per unit of width.
  Random rnd(static_cast<uint64_t>(size.x * 100) + 5);
  for (int i = 0; i < static_cast<int>(size.x * 2); ++i) {
    Vec2 c{rnd.Range(-size.x / 2 + 0.15f, size.x / 2 - 0.15f), rnd.Range(-size.y / 2 + 0.08f, size.y / 2 - 0.15f)};
    AddCircle(*s, c, rnd.Range(0.03f, 0.07f), Color::Lerp(st.hazard, st.accent, 0.4f));
  }
  return Done(s);
}

// The origin is the centre of the round housing, and the barrel points straight down from it, with
// the emitter at -0.46. Code that turns the sprite or starts a beam has to count from that
// direction.
SpritePtr Turret(const ArenaStyle& st) {
  auto s = New();
  AddRect(*s, {-0.38f, 0.0f}, {0.38f, 0.3f}, st.outline, 0.06f);
  Stripes(*s, {-0.34f, 0.04f}, {0.34f, 0.16f}, st.accent, st.outline, 0.1f);
  AddCircle(*s, {0, 0}, 0.3f, st.metal.Scaled(0.6f));
  AddRect(*s, {-0.1f, -0.48f}, {0.1f, -0.05f}, st.metal.Scaled(0.8f), 0.04f);
  AddCircle(*s, {0, -0.46f}, 0.09f, st.hazard);
  AddCircle(*s, {0, 0}, 0.12f, st.hazard.Scaled(0.8f));
  return Done(s);
}

// A faint halo around a core blended towards white, so the middle looks brightest.
SpritePtr LaserSpot(const ArenaStyle& st) {
  auto s = New();
  AddCircle(*s, {0, 0}, 0.22f, st.hazard.WithAlpha(0.35f));
  AddCircle(*s, {0, 0}, 0.11f, Color::Lerp(st.hazard, Color::White(), 0.6f));
  return Done(s);
}

// Decorations stand on y = 0 and grow upwards, unlike the centred pieces, and k scales their
// measures. The seed changes only grass and the rock, the two that draw random numbers. An unknown
// kind gives the rock instead of an empty sprite.
SpritePtr Decoration(std::string_view kind, const ArenaStyle& st, float k, int seed) {
  auto s = New();
  Random rnd(static_cast<uint64_t>(seed) * 48271u + 13);
  const Color a = st.decor, b = st.decor2;
  if (kind == "grass") {
    for (int i = 0; i < 5; ++i) {
      // Subtracting 2 centres the five blades on the origin, from -0.14 to 0.14 times k.
      float x = (static_cast<float>(i) - 2) * 0.07f * k;
      Vec2 blade[2] = {{x, 0}, {x + rnd.Range(-0.08f, 0.08f) * k, rnd.Range(0.16f, 0.3f) * k}};
      AddLine(*s, blade, 0.045f * k, a);
    }
  } else if (kind == "flower") {
    Vec2 stem[2] = {{0, 0}, {0, 0.32f * k}};
    AddLine(*s, stem, 0.04f * k, a);
    for (int i = 0; i < 5; ++i) {
      float an = static_cast<float>(i) * 2 * kPi / 5;
      AddCircle(*s, Vec2{std::cos(an), std::sin(an)} * (0.07f * k) + Vec2{0, 0.34f * k}, 0.05f * k, b);
    }
    AddCircle(*s, {0, 0.34f * k}, 0.04f * k, st.accent);
  } else if (kind == "bush") {
    AddCircle(*s, {-0.18f * k, 0.14f * k}, 0.16f * k, a.Scaled(0.85f));
    AddCircle(*s, {0.16f * k, 0.13f * k}, 0.15f * k, a.Scaled(0.85f));
    AddCircle(*s, {0, 0.22f * k}, 0.2f * k, a);
    AddCircle(*s, {0.06f * k, 0.3f * k}, 0.04f * k, b);
  } else if (kind == "pine") {
    AddRect(*s, {-0.04f * k, 0}, {0.04f * k, 0.2f * k}, st.outline);
    for (int i = 0; i < 3; ++i) {
      // Each tier is 0.32 high but starts only 0.2 above the last, so they overlap by 0.12 while
      // narrowing from 0.3 to 0.16; the tip ends at 0.84.
      float y = 0.12f * k + static_cast<float>(i) * 0.2f * k, w = (0.3f - 0.07f * static_cast<float>(i)) * k;
      Vec2 tri[3] = {{-w, y}, {w, y}, {0, y + 0.32f * k}};
      AddPolygon(*s, tri, a);
    }
    // The white cap depends on the style, not on the kind, and lies within the top tier.
    if (st.decorKind == "snow") {
      Vec2 cap[3] = {{-0.08f * k, 0.62f * k}, {0.08f * k, 0.62f * k}, {0, 0.76f * k}};
      AddPolygon(*s, cap, Color::White());
    }
  } else if (kind == "cactus") {
    AddRect(*s, {-0.07f * k, 0}, {0.07f * k, 0.6f * k}, a, 0.07f * k);
    // Each arm is an upright and a crossbar that overlap at the elbow; the crossbar runs into the
    // trunk's edge.
    AddRect(*s, {-0.26f * k, 0.22f * k}, {-0.15f * k, 0.45f * k}, a, 0.05f * k);
    AddRect(*s, {-0.26f * k, 0.22f * k}, {-0.05f * k, 0.3f * k}, a, 0.04f * k);
    AddRect(*s, {0.15f * k, 0.3f * k}, {0.25f * k, 0.5f * k}, a, 0.05f * k);
    AddRect(*s, {0.05f * k, 0.3f * k}, {0.25f * k, 0.38f * k}, a, 0.04f * k);
    AddCircle(*s, {0, 0.62f * k}, 0.05f * k, b);
  } else if (kind == "lamp") {
    AddRect(*s, {-0.03f * k, 0}, {0.03f * k, 0.8f * k}, st.outline);
    AddRect(*s, {-0.03f * k, 0.74f * k}, {0.16f * k, 0.8f * k}, st.outline);
    // The wide translucent disc is the light's glow, with the solid bulb added over it.
    AddCircle(*s, {0.16f * k, 0.7f * k}, 0.16f * k, b.WithAlpha(0.25f));
    AddCircle(*s, {0.16f * k, 0.72f * k}, 0.06f * k, b);
  } else if (kind == "crystal") {
    Vec2 c1[4] = {{-0.08f * k, 0}, {0.08f * k, 0}, {0.05f * k, 0.4f * k}, {-0.02f * k, 0.5f * k}};
    AddPolygon(*s, c1, a);
    Vec2 c2[3] = {{0.04f * k, 0}, {0.2f * k, 0}, {0.2f * k, 0.26f * k}};
    AddPolygon(*s, c2, b);
    Vec2 c3[3] = {{-0.2f * k, 0}, {-0.04f * k, 0}, {-0.16f * k, 0.22f * k}};
    AddPolygon(*s, c3, b.Scaled(0.8f));
  } else if (kind == "pipe") {
    AddRect(*s, {-0.08f * k, 0}, {0.08f * k, 0.45f * k}, a);
    AddRect(*s, {-0.12f * k, 0.38f * k}, {0.12f * k, 0.5f * k}, a.Scaled(0.8f), 0.02f * k);
    AddCircle(*s, {0, 0.2f * k}, 0.04f * k, b);
  } else if (kind == "mushroom") {
    AddRect(*s, {-0.04f * k, 0}, {0.04f * k, 0.18f * k}, st.outline.Scaled(2.5f));
    std::vector<Vec2> cap;
    // Eleven points from right to left trace the upper half of an ellipse; the polygon's closing
    // edge forms the flat underside.
    for (int i = 0; i <= 10; ++i) {
      float an = static_cast<float>(i) * kPi / 10;
      cap.push_back({std::cos(an) * 0.16f * k, 0.16f * k + std::sin(an) * 0.13f * k});
    }
    AddPolygon(*s, cap, b);
    AddCircle(*s, {-0.05f * k, 0.23f * k}, 0.025f * k, Color::White());
  } else {
    std::vector<Vec2> rock;
    for (int i = 0; i <= 8; ++i) {
      float an = static_cast<float>(i) * kPi / 8;
      float r = rnd.Range(0.8f, 1.1f);
      // The random factor roughens the half ellipse, but the first and last points stay at ground
      // level because their sine is zero, or nearly so.
      rock.push_back({std::cos(an) * 0.2f * k * r, std::sin(an) * 0.15f * k * r});
    }
    AddPolygon(*s, rock, st.ground.Scaled(1.3f));
  }
  return Done(s);
}

}  // namespace rb::arena::art
