// Immediate-mode drawing in screen pixels (origin top-left, y down). Shapes are turned
// into triangles and collected; they reach SDL in as few SDL_RenderGeometry calls as the
// draw order allows (a text, a layer copy, a clip change or a target change ends a batch;
// in the software renderer so does a switch between opaque and translucent triangles,
// since opaque ones are drawn without blending there). Edges are smoothed with a
// one-pixel fading fringe unless anti-aliasing is off.
//
// The canvas belongs to a RenderDevice, which starts and ends its frames. Colours are
// multiplied by the global alpha (PushAlpha). Nothing here allocates per frame once the
// buffers have grown to the frame's needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Tessellation.h"
#include "engine/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rb {

class TextRenderer;
class SpritePictures;

// Triangles ready to draw: the points are in screen pixels; outline loops (optional)
// follow Mesh2D's rule, or its mirror image when `mirrored` is passed to FillMesh.
struct MeshView {
  std::span<const Vec2> points;
  std::span<const int> indices;
  std::span<const int> outline;
  std::span<const int> outlineSizes;
};

struct CanvasStats {
  int geometryCalls = 0;  // triangle batches sent (to SDL_RenderGeometry, or filled headless)
  int rectCalls = 0;      // axis-aligned fills sent as rectangles (software renderer)
  int textureCopies = 0;  // texts and layers
  int triangles = 0;
};

class Canvas {
 public:
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Size of what is being drawn into: the frame, or the layer between BeginLayer/EndLayer (px).
  int Width() const { return targetW_; }
  int Height() const { return targetH_; }

  // Lines have round caps; polylines round joins. Widths are px; under 1 px a line is drawn
  // 1 px wide and fainter.
  void Line(Vec2 a, Vec2 b, float width, Color c);
  void Polyline(std::span<const Vec2> points, float width, Color c, bool closed = false);
  // Any simple polygon, either winding (convex ones take a fast path).
  void FillPolygon(std::span<const Vec2> points, Color c);
  void FillCircle(Vec2 center, float radius, Color c);
  // A circle's band: `radius` is the middle of the band, `width` its thickness (px).
  void Ring(Vec2 center, float radius, float width, Color c);
  // A stretch of a ring with round ends; degrees counter-clockwise on screen from +x (right),
  // so 90 is straight up.
  void Arc(Vec2 center, float radius, float startDeg, float endDeg, float width, Color c);
  void FillRect(const RectF& r, Color c);
  void FillRoundedRect(const RectF& r, float radius, Color c);
  // Software renderer: rows of rectangle fills (per-vertex colours would cost ~9 ms a
  // screen there); elsewhere one quad with per-vertex colours.
  void VerticalGradient(const RectF& r, Color top, Color bottom);
  // Triangles from a caller's mesh (sprites, scene line renderers).
  void FillMesh(const MeshView& mesh, Color c, bool mirrored = false);

  // Markup text ("[RRGGBB]" colours, "[-]" returns, "\n" breaks), anchored at `pos` by
  // the style's alignment. A missing font is logged once and draws nothing.
  void Text(std::string_view markup, Vec2 pos, const TextStyle& style = {});
  Vec2 MeasureText(std::string_view markup, const TextStyle& style = {});
  // Seconds an unused text texture is kept (default 3).
  void SetTextCacheLifetime(float seconds);
  size_t TextCacheSize() const;

  // Cached layers: draw static scenery once into a layer, copy it every frame. An opaque
  // layer is copied without blending at full alpha (much cheaper in software); a
  // transparent one is put right on the CPU at EndLayer so its soft edges blend cleanly
  // (a few ms for a screen-sized layer). Layers live until destroyed or the device goes.
  LayerId CreateLayer(int width, int height, bool opaque = false);
  // Draws into the layer until EndLayer, after clearing it to `clear`. Layers do not nest.
  bool BeginLayer(LayerId id, Color clear = Color::Clear());
  void EndLayer();
  void DrawLayer(LayerId id, const RectF& dst, float alpha = 1.0f);
  // `src` is in layer pixels, e.g. a window scrolling over a wide parallax strip.
  void DrawLayer(LayerId id, const RectF& src, const RectF& dst, float alpha);
  // The whole layer, `size` px big, with its point `pivot` (px, in that size) at `at`,
  // mirrored as asked and then turned `angleDeg` counter-clockwise about the pivot.
  void DrawLayerTurned(LayerId id, Vec2 pivot, Vec2 size, Vec2 at, float angleDeg, bool flipX, bool flipY,
                       float alpha = 1.0f);
  void DestroyLayer(LayerId id);
  bool IsLayer(LayerId id) const;
  // Sprites drawn often at one size are copied from pictures of them kept here.
  SpritePictures& Pictures() { return *pictures_; }
  // A layer is being drawn into (between BeginLayer and EndLayer).
  bool InLayer() const { return activeLayer_ != 0; }

  // Clip rectangles nest (each is cut by the one around it). Clipping is per target.
  void PushClip(const RectF& r);
  void PopClip();
  RectF CurrentClip() const { return clips_.back(); }
  // Multiplies every alpha drawn until the matching PopAlpha.
  void PushAlpha(float alpha);
  void PopAlpha();
  float GlobalAlpha() const { return alpha_; }

  void SetAntiAlias(bool on) { antiAlias_ = on; }
  bool AntiAlias() const { return antiAlias_; }
  bool IsSoftware() const { return software_; }
  // Since the frame began.
  const CanvasStats& Stats() const { return stats_; }

  // Sends what is collected to SDL (the device calls it; callers rarely need to).
  void Flush();

 private:
  friend class RenderDevice;
  struct Vertex {  // laid out as SDL_Vertex
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  struct Packed {
    uint8_t r, g, b, a;
  };
  struct Layer {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    bool opaque = false;
    // Headless frames: the layer's pixels as drawn (straight alpha), so the canvas can copy
    // them into the frame itself. Empty until the layer is drawn, and when not headless.
    std::vector<uint32_t> pixels;
    // The last size it was turned at other than its own, stretched to that size (SDL
    // stretches before it turns; a picture is mostly drawn at one size for a while).
    std::vector<uint32_t> stretched;
    int stretchedW = 0, stretchedH = 0;
    uint64_t generation = 0;  // a new number each time it is made or drawn again
  };
  // A headless frame that starts with a whole-frame copy of an opaque layer (the scenery)
  // has that copy as its base; the next frame with the same base puts back only the tiles
  // drawn over since, instead of clearing the frame and copying all of it again.
  struct FrameBase {
    LayerId layer = 0;
    uint64_t generation = 0;
    int sx = 0, sy = 0;
    bool operator==(const FrameBase&) const = default;
  };
  static constexpr int kTile = 32;  // px

  Canvas(SDL_Renderer* renderer, bool software, bool antiAlias, std::string fontDir);
  // `pixels`: the surface the renderer draws into when `target` is null (headless). The
  // canvas then fills the frame's triangles itself, straight into those pixels.
  void SetFrameTarget(SDL_Texture* target, int w, int h, SDL_Surface* pixels = nullptr);
  // `clear`: the frame's colour. Headless, the clear waits for the first thing drawn, which
  // may be a base that covers it all anyway.
  void BeginFrame(Color clear);
  void EndFrame();
  // Headless: clears the frame now if that is still to be done (before it is read).
  void ClearIfPending();
  // Notes that the frame's pixels in this rectangle (px) were drawn over.
  void MarkDrawn(float x0, float y0, float x1, float y1);
  // The whole-frame opaque copy a frame may start with; false when it is not one.
  bool CopyBase(Layer& l, LayerId id, int sx, int sy, int sw, int sh, const RectF& dst, float alpha);

  Packed Pack(Color c) const;
  bool Visible(Vec2 lo, Vec2 hi) const;
  void Use(bool opaque);
  void SplitRectanglePairs();
  void EmitTriangles(std::span<const Vec2> pts, std::span<const int> indices, Packed c);
  void EmitFringe(std::span<const Vec2> pts, std::span<const int> outline, std::span<const int> sizes, Packed c, bool mirrored);
  void DrawMesh(const Mesh2D& m, Packed c);
  void EmitRect(float x0, float y0, float x1, float y1, Packed c);
  // Fills the batch into framePixels_ (see CanvasFill.cpp).
  void FillBatchIntoFrame();
  // A rectangle of whole pixels into framePixels_, blended as SDL's rectangle fill blends.
  void FillRectIntoFrame(int x0, int y0, int x1, int y1, Packed c);
  // Copies a layer into framePixels_ (see CanvasCopy.cpp): `dst` as SDL truncates it, the
  // whole of `src` (layer px) stretched over it, turned `sdlAngle` degrees clockwise about
  // `centre` (px from dst's corner) and mirrored as asked. False when SDL should draw it.
  bool CopyIntoFrame(Layer& l, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh,
                     float sdlAngle, float centreX, float centreY, bool flipX, bool flipY, float alpha, bool blend);
  // The frame's clip in whole pixels, as ApplyClip gives it to SDL.
  bool FrameClip(int& x0, int& y0, int& x1, int& y1) const;
  void ApplyClip();
  void ResetTargetState(int w, int h);
  tess::StrokeOptions Stroke(float width, bool closed) const;
  // px a curve may stray from the true shape. Coarser curves save triangles, but their
  // facets show on large round corners well before the error reaches a pixel.
  static constexpr float Tolerance() { return 0.25f; }
  Layer* FindLayer(LayerId id);
  // The layer to copy from, or null (logged: unknown, or the one being drawn into).
  Layer* LayerToDraw(LayerId id, const char* what);
  void Unpremultiply(Layer& l);

  SDL_Renderer* renderer_;
  bool software_;
  bool antiAlias_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<SpritePictures> pictures_;
  SDL_Texture* white_ = nullptr;  // software renderer: carries blended batches

  SDL_Texture* frameTarget_ = nullptr;
  SDL_Surface* framePixels_ = nullptr;  // set when the frame is the renderer's own surface
  int frameW_ = 0, frameH_ = 0;
  int targetW_ = 0, targetH_ = 0;
  LayerId activeLayer_ = 0;
  std::vector<RectF> clips_;
  std::vector<RectF> savedClips_;  // the frame's clips while a layer is drawn
  std::vector<float> alphas_;
  float alpha_ = 1.0f;
  std::vector<float> savedAlphas_;
  float savedAlpha_ = 1.0f;

  std::vector<Vertex> verts_;
  std::vector<int> indices_;
  bool batchOpaque_ = false;

  Mesh2D scratch_;
  Mesh2D scratch2_;
  std::vector<Vec2> scratchPoints_;
  std::vector<Layer> layers_;  // LayerId = index + 1
  uint64_t nextGeneration_ = 1;
  bool pendingClear_ = false;
  Color clearColor_;
  FrameBase base_, lastBase_;
  bool hasBase_ = false, lastHasBase_ = false;
  std::vector<uint8_t> drawn_, drawnBefore_;  // per tile: drawn over since the base (this frame, the last)
  int tilesW_ = 0, tilesH_ = 0;
  std::vector<uint32_t> layerPixels_;
  CanvasStats stats_;
  bool warnedPolygon_ = false;
  bool warnedMesh_ = false;
  bool warnedStacks_ = false;
};

}  // namespace rb
