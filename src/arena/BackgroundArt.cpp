/*
 * Paints an arena's backdrop, a sky gradient with scenery layers over it, and keeps the finished
 * picture in a canvas layer. Draw() repaints that picture only when the canvas, its size or the
 * layer itself has changed; otherwise it just copies the layer to the screen. Paint() walks the
 * style's layers in list order, so later ones cover earlier ones, and picks a painter by kind.
 * Each random painter starts a new generator from the layer's seed, so a repaint at the same size
 * gives the same scenery.
 */
#include "arena/BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/render/Canvas.h"

namespace rb {

namespace {

using arena::SceneryLayer;

// A rolling silhouette from `base` down to the bottom of the screen.
void Hills(Canvas& c, const SceneryLayer& l, float W, float H, bool jagged) {
  // Each painter mixes the seed with its own constants, so layers of different kinds sharing a
  // seed do not start from the same generator state.
  Random r(static_cast<uint64_t>(l.seed) * 2654435761u + 7);
  std::vector<Vec2> pts;
  const float base = l.base * H, amp = l.height * H;
  const int n = std::max(2, static_cast<int>(l.count));
  if (jagged) {
    // Peaks and valleys at uneven spacing.
    const float step = W / static_cast<float>(n);
    // The first peak lies left of the screen and the loop runs past the right edge, so neither end
    // of the outline shows.
    float x = -step * r.Range(0.2f, 0.8f);
    pts.push_back({-10 - step, base});
    bool up = true;
    while (x < W + step) {
      float h = up ? amp * r.Range(0.6f, 1.2f) : amp * r.Range(0.0f, 0.35f);
      pts.push_back({x, base - h});
      // A step averages half the spacing and peaks alternate with valleys, so about `count` peaks
      // fit across the screen.
      x += step * r.Range(0.35f, 0.65f);
      up = !up;
    }
  } else {
    // Two sine waves of unrelated length keep the hills from repeating evenly. The height stays
    // between 0.05 and 1.05 of amp, since 0.55 - 0.35 - 0.15 = 0.05 and 0.55 + 0.35 + 0.15 = 1.05.
    const float p1 = r.Range(0.0f, 6.28f), p2 = r.Range(0.0f, 6.28f);
    for (int i = 0; i <= 48; ++i) {
      float x = W * static_cast<float>(i) / 48.0f;
      // The main wave advances half a turn per counted feature, so a count of 6 gives three full
      // waves across the screen.
      float t = static_cast<float>(i) / 48.0f * static_cast<float>(n) * 3.14159f;
      float y = base - amp * (0.55f + 0.35f * std::sin(t + p1) + 0.15f * std::sin(t * 2.3f + p2));
      pts.push_back({x, y});
    }
  }
  // Three closing points carry the outline past the right edge and below the screen. The cap loop
  // relies on there being exactly three, and stops before them.
  pts.push_back({std::max(W + 10, pts.back().x + 1), pts.back().y});
  pts.push_back({pts.back().x, H + 10});
  pts.push_back({pts.front().x, H + 10});
  c.FillPolygon(pts, l.color);
  if (jagged && l.color2.a > 0) {
    // Caps on the tall peaks.
    for (size_t i = 1; i + 3 < pts.size(); ++i) {
      const Vec2 a = pts[i - 1], p = pts[i], b = pts[i + 1];
      // y grows downwards, so a larger y is lower. With base 700 and amp 100 the limit is 640: a
      // peak of height 90 at y 610 gets a cap, a valley of height 30 at y 670 does not.
      if (p.y > base - amp * 0.6f || p.y > a.y || p.y > b.y) continue;
      const float k = 0.3f;
      // The cap's lower corners lie 30% of the way along each slope, so its sides follow the
      // peak's own edges.
      Vec2 cap[3] = {p, p + (b - p) * k, p + (a - p) * k};
      c.FillPolygon(cap, l.color2);
    }
  }
}

// Places towers from left to right until the screen is full. `count` sets the slot width, not the
// exact number: a tower takes 0.55 to 1 slot, followed by a gap of up to a quarter slot.
void City(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 40503u + 11);
  const int n = std::max(1, static_cast<int>(l.count));
  const float slot = W / static_cast<float>(n);
  const float base = l.base * H;
  float x = -slot * 0.3f;
  while (x < W) {
    float w = slot * r.Range(0.55f, 1.0f);
    float h = l.height * H * r.Range(0.45f, 1.4f);
    RectF b{x, base - h, w, H - (base - h) + 2};
    c.FillRect(b, l.color);
    if (r.Chance(0.35f)) c.FillRect({x + w * 0.35f, base - h - h * 0.12f, w * 0.3f, h * 0.12f + 1}, l.color);
    if (l.color2.a > 0) {
      // At least 2 pixels each way, so windows stay visible on a small canvas and the loops below
      // always advance.
      const float ww = std::max(2.0f, w * 0.12f), wh = std::max(2.0f, H * 0.012f);
      for (float wy = base - h + wh * 2; wy < base - wh; wy += wh * 2.6f) {
        for (float wx = x + ww; wx + ww < x + w; wx += ww * 2.2f) {
          // Windows draw from the same generator as the towers, so showing or hiding them through
          // color2 also changes the towers that follow.
          if (r.Chance(0.45f)) c.FillRect({wx, wy, ww, wh}, l.color2);
        }
      }
    }
    x += w + slot * r.Range(0.0f, 0.25f);
  }
}

void Pines(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 69069u + 3);
  const int n = std::max(1, static_cast<int>(l.count));
  const float base = l.base * H;
  c.FillRect({0, base - 1, W, H - base + 2}, l.color);
  for (int i = 0; i < n; ++i) {
    // Each tree gets its own equal share of the width and is shifted within it, which avoids both
    // large gaps and a regular row.
    float x = W * (static_cast<float>(i) + r.Range(0.1f, 0.9f)) / static_cast<float>(n);
    float h = l.height * H * r.Range(0.7f, 1.3f);
    float w = h * 0.42f;
    if (l.color2.a > 0) c.FillRect({x - w * 0.07f, base - h * 0.2f, w * 0.14f, h * 0.22f}, l.color2);
    // Three overlapping tiers, wider towards the ground. For a tree 100 high they span heights 100
    // to 55, 78 to 33 and 56 to 11 above the base, and the trunk covers 20 down to just below it.
    for (int k = 0; k < 3; ++k) {
      float top = base - h + h * 0.22f * static_cast<float>(k);
      float bot = top + h * 0.45f;
      float hw = w * (0.55f + 0.22f * static_cast<float>(k)) * 0.5f;
      Vec2 tri[3] = {{x, top}, {x + hw, bot}, {x - hw, bot}};
      c.FillPolygon(tri, l.color);
    }
  }
}

// Scatters dots between the top of the screen and the baseline. A count of zero or less draws
// none, whereas the hills and towers raise theirs to a minimum.
void Dots(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 1103515245u + 12345);
  const int n = std::max(0, static_cast<int>(l.count));
  for (int i = 0; i < n; ++i) {
    Vec2 p{r.Range(0.0f, W), r.Range(0.0f, l.base * H)};
    float rad = l.size * H * r.Range(0.4f, 1.0f);
    // The radius has a floor of 0.8 pixels, so small dots do not vanish on a small canvas.
    c.FillCircle(p, std::max(0.8f, rad), l.color.WithAlpha(l.color.a * r.Range(0.4f, 1.0f)));
  }
}

void Clouds(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 22695477u + 1);
  const int n = std::max(0, static_cast<int>(l.count));
  for (int i = 0; i < n; ++i) {
    float cx = W * (static_cast<float>(i) + r.Range(0.1f, 0.9f)) / static_cast<float>(std::max(1, n));
    // Here height is not a size but how far a cloud may drift above or below the baseline.
    float cy = l.base * H + r.Range(-1.0f, 1.0f) * l.height * H;
    float s = l.size * H * r.Range(0.7f, 1.3f);
    c.FillRoundedRect({cx - s * 1.6f, cy - s * 0.2f, s * 3.2f, s * 0.8f}, s * 0.4f, l.color);
    c.FillCircle({cx - s * 0.6f, cy - s * 0.1f}, s * 0.6f, l.color);
    c.FillCircle({cx + s * 0.3f, cy - s * 0.3f}, s * 0.8f, l.color);
    c.FillCircle({cx + s * 1.1f, cy + s * 0.05f}, s * 0.5f, l.color);
  }
}

void Pillars(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 134775813u + 9);
  const int n = std::max(1, static_cast<int>(l.count));
  const float base = l.base * H;
  for (int i = 0; i < n; ++i) {
    float x = W * (static_cast<float>(i) + r.Range(0.2f, 0.8f)) / static_cast<float>(n);
    float w = l.size * H * r.Range(0.8f, 1.2f);
    float h = l.height * H * r.Range(0.4f, 1.2f);
    c.FillRect({x - w * 0.5f, base - h, w, h + 2}, l.color);
    c.FillRect({x - w * 0.75f, base - h - w * 0.3f, w * 1.5f, w * 0.3f}, l.color);
    if (l.color2.a > 0) {
      // Gives three grooves, at -0.3, 0 and 0.3 of the width; the limit of 0.35 leaves room for
      // rounding so the third is not lost.
      for (float gx = x - w * 0.3f; gx < x + w * 0.35f; gx += w * 0.3f) {
        c.FillRect({gx - 1, base - h + w * 0.2f, 2, h - w * 0.4f}, l.color2);
      }
    }
  }
  // Drawn last, so the ground covers the feet of the pillars, which reach 2 pixels below the
  // baseline.
  c.FillRect({0, base, W, H - base + 2}, l.color);
}

void Rays(Canvas& c, const SceneryLayer& l, float W, float H) {
  Random r(static_cast<uint64_t>(l.seed) * 747796405u + 5);
  const Vec2 o{l.pos.x * W, l.pos.y * H};
  const int n = std::max(1, static_cast<int>(l.count));
  for (int i = 0; i < n; ++i) {
    // Angles run over half a turn, and with y downwards that is the lower half, from right through
    // straight down to left. With 6 rays, each starts at a multiple of 30 degrees plus up to 18
    // more.
    float a = (static_cast<float>(i) + r.Range(0.0f, 0.6f)) / static_cast<float>(n) * 3.14159f;
    // Half the ray's opening in radians, so `size` is an angle here and not a fraction of the
    // height.
    float spread = l.size * r.Range(0.6f, 1.4f);
    float len = H * 1.6f;
    Vec2 tri[3] = {o, o + Vec2{std::cos(a - spread), std::sin(a - spread)} * len,
                   o + Vec2{std::cos(a + spread), std::sin(a + spread)} * len};
    c.FillPolygon(tri, l.color);
  }
}

}  // namespace

// A kind matching none of the names below draws nothing and is not reported.
void BackgroundArt::Paint(Canvas& c, float W, float H) const {
  c.VerticalGradient({0, 0, W, H}, style.skyTop, style.skyBottom);
  for (const SceneryLayer& l : style.scenery) {
    if (l.kind == "disc") {
      const Vec2 p{l.pos.x * W, l.pos.y * H};
      const float rad = l.size * H;
      if (l.color2.a > 0) {
        // The glow goes from the widest circle inwards, so the disc ends up on top. At a height of
        // 720 and size 0.05 the radii are about 68, 50 and 36 pixels.
        c.FillCircle(p, rad * 1.9f, l.color2.WithAlpha(l.color2.a * 0.35f));
        c.FillCircle(p, rad * 1.4f, l.color2.WithAlpha(l.color2.a * 0.6f));
      }
      c.FillCircle(p, rad, l.color);
    } else if (l.kind == "hills") {
      Hills(c, l, W, H, false);
    } else if (l.kind == "peaks") {
      Hills(c, l, W, H, true);
    } else if (l.kind == "city") {
      City(c, l, W, H);
    } else if (l.kind == "pines") {
      Pines(c, l, W, H);
    } else if (l.kind == "dots") {
      Dots(c, l, W, H);
    } else if (l.kind == "clouds") {
      Clouds(c, l, W, H);
    } else if (l.kind == "band") {
      c.FillRect({0, l.base * H, W, H - l.base * H + 2}, l.color);
    } else if (l.kind == "pillars") {
      Pillars(c, l, W, H);
    } else if (l.kind == "rays") {
      Rays(c, l, W, H);
    } else if (l.kind == "abyss") {
      // Darkness rising from the bottom: it shows only in the pits between grounds, so a
      // gap reads as a fall.
      const float y = l.base * H;
      c.VerticalGradient({0, y, W, H - y + 1}, l.color.WithAlpha(0), l.color);
    }
  }
}

void BackgroundArt::Draw(RenderContext& ctx) {
  Canvas& c = ctx.canvas;
  const int W = c.Width(), H = c.Height();
  if (W <= 0 || H <= 0) return;
  // Inside the scenery picture (drawn once in a while) it is painted straight in.
  if (c.InLayer()) {
    Paint(c, static_cast<float>(W), static_cast<float>(H));
    return;
  }
  // The style is not part of this test: a style changed after the first draw shows only once one
  // of these conditions forces a repaint.
  if (cachedOn_ != &c || !c.IsLayer(layer_) || layerW_ != W || layerH_ != H) {
    // A layer number means something only to the canvas that made it, so the old layer is
    // destroyed only if it belongs to this one.
    if (cachedOn_ == &c && c.IsLayer(layer_)) c.DestroyLayer(layer_);
    layer_ = c.CreateLayer(W, H, true);
    cachedOn_ = &c;
    layerW_ = W;
    layerH_ = H;
    if (!layer_ || !c.BeginLayer(layer_, style.skyBottom)) {
      // No layer to be had: draw it straight away this frame.
      layer_ = 0;
      Paint(c, static_cast<float>(W), static_cast<float>(H));
      return;
    }
    Paint(c, static_cast<float>(W), static_cast<float>(H));
    c.EndLayer();
    // Counts paintings into the layer only; the direct paths above return before it.
    ++paints_;
  }
  c.DrawLayer(layer_, {0, 0, static_cast<float>(W), static_cast<float>(H)});
}

void BackgroundArt::OnDestroyed() {
  // The canvas may already be gone at shutdown; only a live canvas still knows the layer.
  layer_ = 0;
  cachedOn_ = nullptr;
}

}  // namespace rb
