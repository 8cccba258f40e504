#include "engine/render/Canvas.h"
#include "engine/render/SpritePictures.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "core/Log.h"
#include "engine/render/TextRenderer.h"

namespace rb {

Canvas::Canvas(SDL_Renderer* renderer, bool software, bool antiAlias, std::string fontDir)
    : renderer_(renderer),
      software_(software),
      antiAlias_(antiAlias),
      text_(std::make_unique<TextRenderer>(renderer, std::move(fontDir))),
      pictures_(std::make_unique<SpritePictures>()) {
  clips_.push_back({});
  if (software_) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t texel = 0xFFFFFFFFu;
    if (white_) {
      SDL_UpdateTexture(white_, nullptr, &texel, 4);
      SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
  }
}

Canvas::~Canvas() {
  text_.reset();
  if (white_) SDL_DestroyTexture(white_);
  for (Layer& l : layers_) {
    if (l.texture) SDL_DestroyTexture(l.texture);
  }
}

void Canvas::SetFrameTarget(SDL_Texture* target, int w, int h, SDL_Surface* pixels) {
  frameTarget_ = target;
  framePixels_ = target ? nullptr : pixels;
  frameW_ = w;
  frameH_ = h;
  hasBase_ = lastHasBase_ = false;  // a new frame holds nothing of the old one
  tilesW_ = (w + kTile - 1) / kTile;
  tilesH_ = (h + kTile - 1) / kTile;
  drawn_.assign(static_cast<size_t>(tilesW_) * static_cast<size_t>(tilesH_), 0);
  drawnBefore_ = drawn_;
  if (!activeLayer_) {
    SDL_SetRenderTarget(renderer_, frameTarget_);
    ResetTargetState(w, h);
  }
}

void Canvas::ResetTargetState(int w, int h) {
  targetW_ = w;
  targetH_ = h;
  clips_.assign(1, RectF(0, 0, static_cast<float>(w), static_cast<float>(h)));
  ApplyClip();
}

void Canvas::BeginFrame(Color clear) {
  if (activeLayer_) EndLayer();
  SDL_SetRenderTarget(renderer_, frameTarget_);
  ResetTargetState(frameW_, frameH_);
  alphas_.clear();
  alpha_ = 1.0f;
  stats_ = {};
  pictures_->NewFrame();
  lastBase_ = base_;
  lastHasBase_ = hasBase_;
  hasBase_ = false;
  drawnBefore_.swap(drawn_);
  std::fill(drawn_.begin(), drawn_.end(), 0);
  if (framePixels_) {
    pendingClear_ = true;
    clearColor_ = clear;
  } else {
    SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), clear.A8());
    SDL_RenderClear(renderer_);
  }
}

void Canvas::ClearIfPending() {
  if (!pendingClear_ || activeLayer_) return;
  pendingClear_ = false;
  SDL_SetRenderDrawColor(renderer_, clearColor_.R8(), clearColor_.G8(), clearColor_.B8(), clearColor_.A8());
  SDL_RenderClear(renderer_);
}

void Canvas::MarkDrawn(float x0, float y0, float x1, float y1) {
  if (!framePixels_ || activeLayer_ || !hasBase_) return;  // only what lies over a base needs putting back
  if (!(x0 < x1 && y0 < y1)) return;
  auto tile = [](float v, int n) { return std::clamp(static_cast<int>(std::floor(v / kTile)), 0, n - 1); };
  if (x1 < 0 || y1 < 0 || x0 >= static_cast<float>(frameW_) || y0 >= static_cast<float>(frameH_)) return;
  const int tx0 = tile(x0 - 1, tilesW_), tx1 = tile(x1 + 1, tilesW_), ty0 = tile(y0 - 1, tilesH_), ty1 = tile(y1 + 1, tilesH_);
  for (int ty = ty0; ty <= ty1; ++ty) {
    std::fill_n(drawn_.begin() + static_cast<std::ptrdiff_t>(ty) * tilesW_ + tx0, tx1 - tx0 + 1, uint8_t{1});
  }
}

void Canvas::EndFrame() {
  if (activeLayer_) {
    log::Warn("render: a layer was still being drawn at the end of the frame");
    EndLayer();
  }
  Flush();
  ClearIfPending();  // nothing was drawn
  if ((clips_.size() != 1 || !alphas_.empty()) && !warnedStacks_) {
    warnedStacks_ = true;
    log::Warn("render: a frame ended with {} clip(s) and {} alpha(s) still pushed", clips_.size() - 1, alphas_.size());
  }
  text_->Evict();
}

Canvas::Packed Canvas::Pack(Color c) const {
  const float a = mathf::Clamp01(c.a * alpha_);
  return {c.R8(), c.G8(), c.B8(), static_cast<uint8_t>(a * 255.0f + 0.5f)};
}

bool Canvas::Visible(Vec2 lo, Vec2 hi) const {
  const RectF& c = clips_.back();
  if (c.Empty()) return false;
  constexpr float kMargin = 2.0f;  // the smoothing fringe reaches past the shape
  return hi.x >= c.x - kMargin && lo.x <= c.Right() + kMargin && hi.y >= c.y - kMargin && lo.y <= c.Bottom() + kMargin;
}

void Canvas::Use(bool opaque) {
  // Only the software renderer cares: opaque triangles drawn without blending skip an
  // intermediate surface per triangle. Elsewhere everything shares one blended batch.
  if (!software_) return;
  if (!indices_.empty() && batchOpaque_ != opaque) Flush();
  batchOpaque_ = opaque;
}

void Canvas::Flush() {
  static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "canvas vertices are handed to SDL as they are");
  static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
  static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));
  if (indices_.empty()) return;
  if (framePixels_ && !activeLayer_) {
    // Headless frames: SDL's rasteriser walks every pixel of each triangle's bounding box,
    // which makes thin diagonal limbs and fringes cost many times their area; ours only
    // visits covered pixels. What SDL has queued (copies, rectangles) lands first.
    ClearIfPending();
    SDL_RenderFlush(renderer_);
    if (hasBase_) {
      // Each triangle on its own: a batch's shapes may lie far apart.
      for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vertex &a = verts_[indices_[i]], &b = verts_[indices_[i + 1]], &c = verts_[indices_[i + 2]];
        MarkDrawn(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
      }
    }
    FillBatchIntoFrame();
    ++stats_.geometryCalls;
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    verts_.clear();
    indices_.clear();
    return;
  }
  if (software_) SplitRectanglePairs();
  SDL_SetRenderDrawBlendMode(renderer_, software_ && batchOpaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // In software, blended untextured triangles each get a temporary surface; textured ones
  // blend straight into the target, so translucent batches go through a white texel.
  SDL_Texture* tex = software_ && !batchOpaque_ ? white_ : nullptr;
  SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(verts_.data()), static_cast<int>(verts_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.geometryCalls;
  stats_.triangles += static_cast<int>(indices_.size() / 3);
  verts_.clear();
  indices_.clear();
}

void Canvas::SplitRectanglePairs() {
  // SDL's software path redraws two consecutive one-colour triangles that share an edge
  // and form an upright rectangle as a rectangle fill, which rounds its edges differently
  // from triangles and leaves one-pixel seams at fractional positions. Giving the second
  // triangle its own copy of a shared corner keeps them triangles.
  const size_t count = indices_.size();
  for (size_t t = 3; t + 2 < count; t += 3) {
    const int* p = &indices_[t - 3];
    int* q = &indices_[t];
    int shared = 0;
    for (int i = 0; i < 3; ++i) shared += (p[i] == q[0] || p[i] == q[1] || p[i] == q[2]);
    if (shared != 2) continue;
    float xs[2], ys[2];
    int nx = 0, ny = 0;
    bool upright = true, integral = true, uniform = true;
    const Vertex& first = verts_[p[0]];
    for (int i = 0; i < 6 && upright; ++i) {
      const Vertex& v = verts_[i < 3 ? p[i] : q[i - 3]];
      uniform = uniform && v.r == first.r && v.g == first.g && v.b == first.b && v.a == first.a;
      integral = integral && v.x == std::floor(v.x) && v.y == std::floor(v.y);
      if (!(nx > 0 && xs[0] == v.x) && !(nx > 1 && xs[1] == v.x)) {
        if (nx == 2) upright = false;
        else xs[nx++] = v.x;
      }
      if (!(ny > 0 && ys[0] == v.y) && !(ny > 1 && ys[1] == v.y)) {
        if (ny == 2) upright = false;
        else ys[ny++] = v.y;
      }
    }
    if (!upright || !uniform || integral) continue;
    const int shared0 = (q[0] == p[0] || q[0] == p[1] || q[0] == p[2]) ? 0 : 1;
    verts_.push_back(verts_[q[shared0]]);
    q[shared0] = static_cast<int>(verts_.size()) - 1;
  }
}

void Canvas::EmitTriangles(std::span<const Vec2> pts, std::span<const int> indices, Packed c) {
  const int base = static_cast<int>(verts_.size());
  for (Vec2 p : pts) verts_.push_back({p.x, p.y, c.r, c.g, c.b, c.a, 0, 0});
  for (int i : indices) indices_.push_back(base + i);
}

void Canvas::EmitFringe(std::span<const Vec2> pts, std::span<const int> outline, std::span<const int> sizes, Packed c,
                        bool mirrored) {
  if (!antiAlias_) return;
  constexpr float kFringe = 1.0f;  // px of fade outside the shape
  const float outward = mirrored ? 1.0f : -1.0f;  // filled side is Perp(), so outside is -Perp()
  const Packed clear{c.r, c.g, c.b, 0};
  auto push = [&](Vec2 p, Packed col) { verts_.push_back({p.x, p.y, col.r, col.g, col.b, col.a, 0, 0}); };
  auto quad = [&](int a, int b) {  // a, b: first index of an (inner, outer) pair
    indices_.insert(indices_.end(), {a, b, b + 1, a, b + 1, a + 1});
  };
  size_t off = 0;
  for (int n : sizes) {
    const int* loop = outline.data() + off;
    off += static_cast<size_t>(n);
    if (n < 3) continue;
    const int base = static_cast<int>(verts_.size());
    for (int k = 0; k < n; ++k) {
      const Vec2 p = pts[loop[k]];
      const Vec2 e1 = (p - pts[loop[(k + n - 1) % n]]).Normalized();
      const Vec2 e2 = (pts[loop[(k + 1) % n]] - p).Normalized();
      const Vec2 o1 = e1.Perp() * outward, o2 = e2.Perp() * outward;
      Vec2 m = o1 + o2;
      const float len = m.Length();
      m = len > 1e-3f ? m / len : (o1.SqrLength() > 0 ? o1 : o2);
      const float d = Vec2::Dot(m, o1.SqrLength() > 0 ? o1 : o2);
      const float scale = 1.0f / std::max(d, 0.4f);  // keeps the fringe 1 px wide at corners
      push(p, c);
      push(p + m * (kFringe * scale), clear);
    }
    // Edges are never split here: an extra point on an edge the filled triangles do not
    // have would open pinholes once SDL's software rasteriser snaps points to pixels.
    for (int k = 0; k < n; ++k) quad(base + 2 * k, base + 2 * ((k + 1) % n));
  }
}

void Canvas::DrawMesh(const Mesh2D& m, Packed c) {
  if (c.a == 0 || m.indices.empty()) return;
  Use(c.a == 255);
  EmitTriangles(m.points, m.indices, c);
  if (antiAlias_ && !m.outlineSizes.empty()) {
    Use(false);
    EmitFringe(m.points, m.outline, m.outlineSizes, c, false);
  }
}

void Canvas::FillMesh(const MeshView& mesh, Color color, bool mirrored) {
  const Packed c = Pack(color);
  if (c.a == 0 || mesh.indices.empty() || mesh.points.empty()) return;
  const int n = static_cast<int>(mesh.points.size());
  Vec2 lo = mesh.points[0], hi = mesh.points[0];
  for (Vec2 p : mesh.points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  if (!Visible(lo, hi)) return;
  size_t loopTotal = 0;
  for (int s : mesh.outlineSizes) loopTotal += static_cast<size_t>(std::max(s, 0));
  bool valid = mesh.indices.size() % 3 == 0 && loopTotal <= mesh.outline.size();
  for (int i : mesh.indices) valid = valid && i >= 0 && i < n;
  for (int i : mesh.outline) valid = valid && i >= 0 && i < n;
  if (!valid) {
    if (!warnedMesh_) {
      warnedMesh_ = true;
      log::Error("render: FillMesh got indices outside its {} points; the mesh is skipped", n);
    }
    return;
  }
  Use(c.a == 255);
  EmitTriangles(mesh.points, mesh.indices, c);
  if (antiAlias_ && !mesh.outlineSizes.empty()) {
    Use(false);
    EmitFringe(mesh.points, mesh.outline, mesh.outlineSizes, c, mirrored);
  }
}

void Canvas::EmitRect(float x0, float y0, float x1, float y1, Packed c) {
  if (c.a == 0) return;
  if (software_) {
    // A rectangle fill is a plain memory fill in software, far cheaper than two triangles.
    // Edges are cut the way the triangle rasteriser cuts them, so the two meet cleanly.
    Flush();
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    const int ix1 = static_cast<int>(std::floor(x1)), iy1 = static_cast<int>(std::floor(y1));
    if (ix1 <= ix0 || iy1 <= iy0) return;
    ++stats_.rectCalls;
    if (framePixels_ && !activeLayer_) {
      // Headless frames: SDL blends a translucent fill pixel by pixel through its generic
      // path (cards, masks and shadows made that most of a screen's cost); this loop
      // rounds the same way.
      ClearIfPending();
      SDL_RenderFlush(renderer_);
      MarkDrawn(static_cast<float>(ix0), static_cast<float>(iy0), static_cast<float>(ix1), static_cast<float>(iy1));
      FillRectIntoFrame(ix0, iy0, ix1, iy1, c);
      return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect r{ix0, iy0, ix1 - ix0, iy1 - iy0};
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  const int base = static_cast<int>(verts_.size());
  verts_.push_back({x0, y0, c.r, c.g, c.b, c.a, 0, 0});
  verts_.push_back({x1, y0, c.r, c.g, c.b, c.a, 0, 0});
  verts_.push_back({x1, y1, c.r, c.g, c.b, c.a, 0, 0});
  verts_.push_back({x0, y1, c.r, c.g, c.b, c.a, 0, 0});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Canvas::Text(std::string_view markup, Vec2 pos, const TextStyle& style) {
  if (clips_.back().Empty() || markup.empty()) return;
  Flush();
  if (!activeLayer_) ClearIfPending();
  RectF touched;
  stats_.textureCopies += text_->Draw(markup, pos, style, alpha_, activeLayer_ ? nullptr : framePixels_, &touched);
  if (!touched.Empty()) MarkDrawn(touched.x, touched.y, touched.Right(), touched.Bottom());
}

Vec2 Canvas::MeasureText(std::string_view markup, const TextStyle& style) { return text_->Measure(markup, style); }

void Canvas::SetTextCacheLifetime(float seconds) { text_->SetLifetime(seconds); }

size_t Canvas::TextCacheSize() const { return text_->CachedCount(); }

}  // namespace rb
