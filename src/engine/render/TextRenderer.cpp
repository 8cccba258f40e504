/*
 * Draws and measures coloured, optionally outlined texts of one or more lines. Both Measure and
 * Draw first let Prepare turn the style into raster size, scale and line metrics, then split the
 * markup into runs. Draw takes a white texture per run from a cache and tints it while copying, so
 * a change of colour needs no new texture. Textures stay cached until they go unused too long, are
 * cleared or lose their place to a hash collision. The run list, line widths and string buffer are
 * members reused by successive calls, so two calls must not overlap on one object.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "engine/render/PixelBlend.h"

namespace rb {

namespace {

// Texts are rasterised at the whole pixel size nearest the one asked for and drawn
// unscaled (crisp, and a plain blend in the software renderer); only texts larger than
// any screen's are rasterised at the largest size and scaled up.
constexpr int kLargestRasterised = 512;

// Needs a finite size of modest range, which Prepare checks first. 17.4 gives 17, and 900 gives
// 512, with Prepare's scale making up the rest.
int RasterSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, kLargestRasterised); }

// Size, weight and outline sit in separate bits: size 20, bold, outline 2 packs to 20 + 65536 +
// 262144 = 327700. Different texts can still share a hash, so callers compare the stored fields as
// well.
uint64_t HashRun(std::string_view text, int size, bool bold, int outline) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  uint64_t extra = static_cast<uint64_t>(size) | (static_cast<uint64_t>(bold) << 16) | (static_cast<uint64_t>(outline) << 17);
  h ^= extra + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Nothing this tall fits on any screen; drawing it would only cost memory.
constexpr float kMaxTextSize = 4096.0f;

// Cuts a copy down to the whole texels that land inside the target (`view`: its size). The
// software renderer scales a copy that crosses the target's edge through a temporary
// surface as big as the whole destination, so a large text partly off screen would cost
// far more than what is seen, or fail to allocate at all. False when nothing is visible.
bool ClipCopy(const SDL_Rect& view, SDL_FRect& dst, SDL_Rect& src) {
  const float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
  const float x1 = std::min(dst.x + dst.w, static_cast<float>(view.w));
  const float y1 = std::min(dst.y + dst.h, static_cast<float>(view.h));
  // Written as a negated test so that a NaN coordinate also counts as invisible.
  if (!(x0 < x1 && y0 < y1)) return false;
  if (x0 == dst.x && y0 == dst.y && x1 == dst.x + dst.w && y1 == dst.y + dst.h) return true;
  // Rounding outwards keeps texels that are only partly visible, and dst is rebuilt from whole
  // texels so the scale stays the same. With dst.x = -5 at 2 px per texel, the edge falls at texel
  // 2.5; the cut starts at texel 2 and dst.x becomes -1, overhanging by less than one texel.
  const float sx = static_cast<float>(src.w) / dst.w, sy = static_cast<float>(src.h) / dst.h;  // texels per px
  const int tx0 = std::clamp(static_cast<int>(std::floor((x0 - dst.x) * sx)), 0, src.w);
  const int tx1 = std::clamp(static_cast<int>(std::ceil((x1 - dst.x) * sx)), 0, src.w);
  const int ty0 = std::clamp(static_cast<int>(std::floor((y0 - dst.y) * sy)), 0, src.h);
  const int ty1 = std::clamp(static_cast<int>(std::ceil((y1 - dst.y) * sy)), 0, src.h);
  if (tx1 <= tx0 || ty1 <= ty0) return false;
  dst = {dst.x + static_cast<float>(tx0) / sx, dst.y + static_cast<float>(ty0) / sy, static_cast<float>(tx1 - tx0) / sx,
         static_cast<float>(ty1 - ty0) / sy};
  src = {tx0, ty0, tx1 - tx0, ty1 - ty0};
  return true;
}

// The share of a line's width or the block's height that lies before the anchor position. It
// serves both axes, so Right used vertically puts the bottom of the block at the position.
float AlignFactor(Align a) {
  switch (a) {
    case Align::Center: return 0.5f;
    case Align::Right: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

// Rounds down to a size that is drawn unscaled. The 0.01 absorbs float error, so 15.995 gives 16
// while 15.98 gives 15. Positive sizes below 1 become 1; zero, negative and non-finite sizes come
// back unchanged.
float CrispTextSize(float px) {
  if (!(px > 0) || !std::isfinite(px)) return px;
  return static_cast<float>(std::clamp(static_cast<int>(std::floor(px + 0.01f)), 1, kLargestRasterised));
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {}

// Must run while the renderer and SDL_ttf are still up, since textures and fonts are released
// through them. Fonts that failed to open are stored as null and skipped.
TextRenderer::~TextRenderer() {
  Clear();
  for (auto& [key, f] : fonts_) {
    if (f.font) TTF_CloseFont(f.font);
  }
}

// Drops the textures only; open fonts and metrics stay, so the next draw just rasterises its texts
// again. Entry pointers obtained earlier are dead afterwards.
void TextRenderer::Clear() {
  for (auto& [key, e] : entries_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  entries_.clear();
}

// Seconds on a steady clock, so that changing the system time cannot age cached texts or keep them
// alive.
double TextRenderer::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The returned font is shared and resized in place: a later call with another size changes it for
// every holder, so use it before asking again. Null means it could not be opened or resized.
TTF_Font* TextRenderer::Font(int size, bool bold, int outline) {
  // One open font per weight and outline, set to each size as it is needed: opening the
  // font file again for every size a text is drawn at would cost far more.
  const uint32_t key = static_cast<uint32_t>(bold) | (static_cast<uint32_t>(outline) << 1);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    const std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (!font) {
      // Flagged per weight, because each outline width opens the same file again and would repeat
      // the message.
      if (!reportedMissing_[bold]) {
        reportedMissing_[bold] = true;
        log::Error("render: cannot open font '{}' ({}); its texts are not drawn", path,
                   TTF_WasInit() ? TTF_GetError() : "SDL_ttf is not initialised");
      }
    } else if (outline > 0) {
      TTF_SetFontOutline(font, outline);
    }
    it = fonts_.emplace(key, OpenFont{font, size}).first;  // a failure is remembered too: it is reported once
  }
  OpenFont& f = it->second;
  if (f.font && f.size != size) {
    if (TTF_SetFontSize(f.font, size) != 0) {
      log::Warn("render: cannot set the font to {} px: {}", size, TTF_GetError());
      return nullptr;
    }
    // Recorded only after success, so a failed resize is tried again on the next call.
    f.size = size;
  }
  return f.font;
}

// Fills the layout for a style, or returns false when nothing can be drawn. The negated comparison
// also turns away NaN.
bool TextRenderer::Prepare(const TextStyle& style, Layout& l) {
  if (!(style.size > 0.5f) || !std::isfinite(style.size)) return false;
  if (style.size > kMaxTextSize) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      log::Warn("render: a text of {} px was asked for (at most {} px are drawn); such texts are skipped", style.size,
                kMaxTextSize);
    }
    return false;
  }
  l.fontSize = RasterSize(style.size);
  // A size of 1024 is rasterised at 512 with scale 2, and an outline of 6 then becomes 3 raster
  // pixels that grow back to 6. A visible outline gets at least one raster pixel.
  l.scale = style.size > kLargestRasterised ? style.size / static_cast<float>(kLargestRasterised) : 1.0f;
  l.outlinePx = 0;
  if (style.outlineWidth > 0 && style.outline.a > 0) {
    l.outlinePx = std::clamp(static_cast<int>(std::lround(style.outlineWidth / l.scale)), 1, 32);
  }
  // The metrics of each size are kept, so that drawing cached texts never resizes the font.
  const uint32_t key = static_cast<uint32_t>(l.fontSize) << 1 | static_cast<uint32_t>(style.bold);
  auto m = metrics_.find(key);
  if (m == metrics_.end()) {
    // Metrics come from the font without outline, so switching an outline on does not shift the
    // lines.
    TTF_Font* font = Font(l.fontSize, style.bold, 0);
    if (!font) return false;
    m = metrics_.emplace(key, std::pair<int, int>{TTF_FontLineSkip(font), TTF_FontHeight(font)}).first;
  }
  l.lineSkip = static_cast<float>(m->second.first) * l.scale;
  l.height = static_cast<float>(m->second.second) * l.scale;
  return true;
}

// Finds the texture of a run or makes it. Fill and outline are separate entries. Failures return
// null and are not cached. Draw holds one result across a second call, so entries_ must be a
// container whose elements stay put when it grows.
TextRenderer::Entry* TextRenderer::Get(std::string_view text, const Layout& l, bool bold, bool outline) {
  const int outlinePx = outline ? l.outlinePx : 0;
  const uint64_t key = HashRun(text, l.fontSize, bold, outlinePx);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (e.size == l.fontSize && e.bold == bold && e.outline == outlinePx && e.text == text) {
      e.lastUsed = Now();
      return &e;
    }
  }
  TTF_Font* font = Font(l.fontSize, bold, outlinePx);
  if (!font) return nullptr;
  // SDL_ttf needs a terminated string, which a view into the markup is not.
  scratch_.assign(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;  // e.g. text of zero width
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  const int w = surface->w, h = surface->h;
  std::vector<uint32_t> pixels;
  // Without a pixel copy the entry still works: Draw sees the empty vector and lets SDL copy the
  // texture.
  if (keepPixels_ && tex && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface)) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      // Copied row by row because the surface's pitch may exceed its width; the copy is packed at
      // w pixels per row, as Draw's blit expects.
      std::memcpy(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                  static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                  static_cast<size_t>(w) * 4);
    }
  }
  SDL_FreeSurface(surface);
  if (!tex) {
    log::Warn("render: cannot make a texture for text '{}': {}", scratch_, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  Entry& e = entries_[key];
  if (e.texture) SDL_DestroyTexture(e.texture);  // a hash collision replaces the older text
  e.text.assign(text);
  e.size = l.fontSize;
  e.bold = bold;
  e.outline = outlinePx;
  e.texture = tex;
  e.w = w;
  e.h = h;
  e.pixels = std::move(pixels);
  e.lastUsed = Now();
  return &e;
}

// Width in raster pixels, before scaling. Measuring alone neither creates a texture nor refreshes
// lastUsed, so it does not keep a cached text alive.
int TextRenderer::RunWidth(std::string_view text, const Layout& l, bool bold) {
  auto it = entries_.find(HashRun(text, l.fontSize, bold, 0));
  if (it != entries_.end() && it->second.text == text && it->second.size == l.fontSize && it->second.bold == bold &&
      it->second.outline == 0) {
    return it->second.w;
  }
  TTF_Font* font = Font(l.fontSize, bold, 0);
  if (!font) return 0;
  scratch_.assign(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Three lines with a skip of 20 and a height of 19 measure 2 * 20 + 19 = 59 high. Empty lines
// count, even a trailing one, and the outline is not included.
Vec2 TextRenderer::Measure(std::string_view markup, const TextStyle& style) {
  Layout l;
  if (!Prepare(style, l)) return {};
  ParseMarkup(markup, style.color, runs_);
  const int lines = LineCount(markup);
  // ParseMarkup and LineCount count the same newlines, so every run's line is a valid index here.
  lineWidths_.assign(static_cast<size_t>(lines), 0.0f);
  for (const TextRun& r : runs_) lineWidths_[r.line] += static_cast<float>(RunWidth(r.text, l, style.bold)) * l.scale;
  float w = 0;
  for (float lw : lineWidths_) w = std::max(w, lw);
  return {w, static_cast<float>(lines - 1) * l.lineSkip + l.height};
}

// Returns the number of copies made. A given frame must hold 32-bit pixels, as unscaled texts are
// blended straight into it; touched receives the box around everything drawn, or stays empty.
int TextRenderer::Draw(std::string_view markup, Vec2 pos, const TextStyle& style, float alpha, SDL_Surface* frame,
                       RectF* touched) {
  if (touched) *touched = {};
  // Starts inside out, so the first copy sets all four sides and a draw without copies fails the
  // final test.
  float tx0 = 1e30f, ty0 = 1e30f, tx1 = -1e30f, ty1 = -1e30f;
  auto touch = [&](const SDL_FRect& d) {
    tx0 = std::min(tx0, d.x), ty0 = std::min(ty0, d.y), tx1 = std::max(tx1, d.x + d.w), ty1 = std::max(ty1, d.y + d.h);
  };
  // Stays on once a frame has been passed. Entries cached before that have no pixels and keep
  // going through SDL.
  keepPixels_ = keepPixels_ || frame;
  Layout l;
  if (!Prepare(style, l)) return 0;
  ParseMarkup(markup, style.color, runs_);
  if (runs_.empty()) return 0;
  const int lines = LineCount(markup);
  lineWidths_.assign(static_cast<size_t>(lines), 0.0f);
  for (const TextRun& r : runs_) {
    const Entry* e = Get(r.text, l, style.bold, false);
    // A run without a texture adds no width here and no advance in the pass below, so the rest of
    // its line stays aligned.
    lineWidths_[r.line] += e ? static_cast<float>(e->w) * l.scale : 0.0f;
  }
  const float blockH = static_cast<float>(lines - 1) * l.lineSkip + l.height;
  const float top = pos.y - AlignFactor(style.v) * blockH;
  const float hf = AlignFactor(style.h);
  const bool snap = l.scale == 1.0f;  // unscaled texts land on whole pixels to stay crisp

  SDL_Rect view{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &view);
  int copies = 0;
  // Headless: the part of the frame SDL would let a copy touch.
  SDL_Rect clip{0, 0, frame ? frame->w : 0, frame ? frame->h : 0};
  if (frame && SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect r;
    SDL_RenderGetClipRect(renderer_, &r);
    SDL_IntersectRect(&clip, &r, &clip);
  }
  bool flushed = false;
  auto blit = [&](const Entry& e, const SDL_Rect& src, const SDL_FRect& dst, Color c, float a) {
    if (!flushed) {
      SDL_RenderFlush(renderer_);  // what SDL has queued lands first
      flushed = true;
    }
    const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);  // as SDL truncates
    const int x0 = std::max(dx, clip.x), x1 = std::min(dx + src.w, clip.x + clip.w);
    const int y0 = std::max(dy, clip.y), y1 = std::min(dy + src.h, clip.y + clip.h);
    const uint32_t mod = (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24) | (static_cast<uint32_t>(c.R8()) << 16) |
                         (static_cast<uint32_t>(c.G8()) << 8) | c.B8();
    for (int y = y0; y < y1; ++y) {
      uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + static_cast<ptrdiff_t>(y) * frame->pitch);
      // Shifted by src.x - dx so that source and target share the index x: with dx = 40 and src.x
      // = 3, x = 40 reads column 3.
      const uint32_t* in = e.pixels.data() + static_cast<size_t>(src.y + y - dy) * static_cast<size_t>(e.w) + (src.x - dx);
      if (x1 > x0) BlendSpan(out + x0, in + x0, x1 - x0, mod);
    }
  };
  auto pass = [&](bool outline) {
    int line = -1;
    float x = 0;
    for (const TextRun& r : runs_) {
      if (r.line != line) {
        line = r.line;
        // Each line is aligned by its own width: centred at 200 and 80 wide, it starts at 160.
        x = pos.x - hf * lineWidths_[line];
      }
      const Entry* fill = Get(r.text, l, style.bold, false);
      if (!fill) continue;
      const float y = top + static_cast<float>(line) * l.lineSkip;
      const Entry* e = outline ? Get(r.text, l, style.bold, true) : fill;
      const Color c = outline ? style.outline : r.color;
      const float a = mathf::Clamp01(c.a * alpha);
      if (e && a > 0) {
        // The outlined bitmap has a border of outlinePx around the glyphs, so it moves up and left
        // by that much to sit behind the fill.
        const float off = outline ? static_cast<float>(l.outlinePx) * l.scale : 0.0f;
        SDL_FRect dst{x - off, y - off, static_cast<float>(e->w) * l.scale, static_cast<float>(e->h) * l.scale};
        if (snap) {
          dst.x = std::round(dst.x);
          dst.y = std::round(dst.y);
        }
        SDL_Rect src{0, 0, e->w, e->h};
        if (!ClipCopy(view, dst, src)) {
          // nothing of it shows
        } else if (frame && snap && !e->pixels.empty() && src.w == static_cast<int>(dst.w) &&
                   src.h == static_cast<int>(dst.h)) {
          // blit cannot scale, hence the demand for equal source and target sizes.
          blit(*e, src, dst, c, a);
          touch(dst);
          ++copies;
        } else {
          // Set before every copy, because runs of different colours share one texture.
          SDL_SetTextureColorMod(e->texture, c.R8(), c.G8(), c.B8());
          SDL_SetTextureAlphaMod(e->texture, static_cast<uint8_t>(a * 255.0f + 0.5f));
          SDL_RenderCopyF(renderer_, e->texture, &src, &dst);
          touch(dst);
          ++copies;
        }
      }
      // Advances by the fill's width in both passes, which keeps outlines and fills in step.
      x += static_cast<float>(fill->w) * l.scale;
    }
  };
  // All outlines go down before any fill, so a run's outline cannot cover its neighbour's letters.
  if (l.outlinePx > 0 && style.outline.a * alpha > 0) pass(true);
  pass(false);
  if (touched && tx0 < tx1 && ty0 < ty1) *touched = {tx0, ty0, tx1 - tx0, ty1 - ty0};
  return copies;
}

// Removes texts not drawn for lifetime_ seconds. It frees textures, so it must not run while an
// Entry pointer is in use.
void TextRenderer::Evict() {
  const double now = Now();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (now - it->second.lastUsed >= lifetime_) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rb
