// The canvas's own copies of cached layers (sprite pictures, scenery) into a headless
// frame. SDL's software renderer builds a temporary turned surface for every turned copy,
// and a temporary stretched one for every stretched blended copy; here each frame pixel the
// copy covers is mapped back into the layer and blended straight in. The geometry follows
// SDL's: the destination rectangle truncated to whole pixels, the picture stretched over it
// with bilinear sampling, turned about its centre and mirrored the way SDL mirrors a turned
// copy (a texel over from an exact mirror), so a frame looks the same either way.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "engine/render/Canvas.h"
#include "engine/render/PixelBlend.h"

namespace rb {

namespace {

// x / 255 rounded down, for x up to 65534, in each of two 16-bit lanes at once.
[[gnu::always_inline]] inline uint32_t Div255Lanes(uint32_t x) {
  return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source over destination with straight alpha and an alpha modulation, rounded as SDL's
// modulating blits round (each channel's two products divided down on their own), with
// red and blue, and green and alpha, worked out side by side.
[[gnu::always_inline]] inline void Blend(uint32_t& dst, uint32_t src, uint32_t mod) {
  uint32_t a = src >> 24;
  if (mod != 255) a = Div255Lanes(a * mod);
  if (a == 0) return;
  if (a == 255) {
    dst = src | 0xFF000000u;
    return;
  }
  const uint32_t inv = 255 - a, d = dst;
  const uint32_t rb = Div255Lanes((src & 0x00FF00FFu) * a) + Div255Lanes((d & 0x00FF00FFu) * inv);
  const uint32_t ga = (Div255Lanes(((src >> 8) & 255) * a) | (a << 16)) + Div255Lanes(((d >> 8) & 0x00FF00FFu) * inv);
  dst = rb | (ga << 8);
}

#if defined(__SSE2__)
// x / 255 rounded down in each 16-bit lane (x up to 65025).
[[gnu::always_inline]] inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
#endif

}  // namespace

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Eight pixels at a time where the processor has AVX2 (checked once, at the first fill):
// masks and cards cover most of a screen, so this is the bulk of a menu's drawing.
[[gnu::target("avx2")]] int BlendFillWide(uint32_t* dst, int n, uint32_t own, uint32_t inv) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vinv = _mm256_set1_epi16(static_cast<short>(inv));
  const __m256i vown = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(own)), zero);
  const __m256i one = _mm256_set1_epi16(1);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    // Each lane's destination times the rest, divided by 255 as in Div255, plus the colour.
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), vinv);
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), vinv);
    lo = _mm256_add_epi16(vown, _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8));
    hi = _mm256_add_epi16(vown, _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// x / 255 rounded down in each 16-bit lane, as Div255 below.
[[gnu::target("avx2")]] inline __m256i Div255Wide(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Two pixels of BlendSpan's sum (16-bit lanes), as its four-pixel step does them.
[[gnu::target("avx2")]] inline __m256i BlendHalfWide(__m256i s16, __m256i d16, __m256i vmod, bool modulate) {
  const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  const __m256i colourLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
  if (modulate) s16 = Div255Wide(_mm256_mullo_epi16(s16, vmod));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i sc = _mm256_or_si256(_mm256_and_si256(s16, colourLanes), alphaLanes);
  return _mm256_add_epi16(Div255Wide(_mm256_mullo_epi16(sc, a)), Div255Wide(_mm256_mullo_epi16(d16, inv)));
}

// BlendSpan's four-pixel step (below), eight pixels at a time: the same sums lane for lane.
[[gnu::target("avx2")]] int BlendSpanWide(uint32_t* dst, const uint32_t* src, int n, uint32_t mod, bool modulate) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vmod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(mod)), zero);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero)) == -1) continue;  // nothing to add
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
    const __m256i lo = BlendHalfWide(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), vmod, modulate);
    const __m256i hi = BlendHalfWide(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), vmod, modulate);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}
#endif

}  // namespace

void BlendFill(uint32_t* dst, int n, uint32_t argb) {
  const uint32_t a = argb >> 24, inv = 255 - a;
  if (a == 0) return;
  if (a == 255) {
    std::fill(dst, dst + n, argb);
    return;
  }
  // The colour's share is the same for every pixel.
  const uint32_t rb = Div255Lanes((argb & 0x00FF00FFu) * a);
  const uint32_t ga = Div255Lanes(((argb >> 8) & 255) * a) | (a << 16);
  const uint32_t own = rb | (ga << 8);
  int x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (HasAvx2()) x = BlendFillWide(dst, n, own, inv);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i vinv = _mm_set1_epi16(static_cast<short>(inv));
  const __m128i vown = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(own)), zero);
  for (; x + 4 <= n; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i lo = _mm_add_epi16(vown, Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), vinv)));
    const __m128i hi = _mm_add_epi16(vown, Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), vinv)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    const uint32_t d = dst[x];
    dst[x] = (rb + Div255Lanes((d & 0x00FF00FFu) * inv)) | ((ga + Div255Lanes(((d >> 8) & 0x00FF00FFu) * inv)) << 8);
  }
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t mod) {
  const bool tinted = (mod | 0xFF000000u) != 0xFFFFFFFFu;
  int x = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (HasAvx2()) x = BlendSpanWide(dst, src, n, mod, tinted || (mod >> 24) != 255);
#endif
#if defined(__SSE2__)
  // Four pixels at a time. Each channel comes out as in Blend: the source modulated, then
  // times its alpha plus the destination times the rest, each divided down on its own (the
  // source's alpha channel counts as 255, so the result's alpha is a + (255 - a) dst / 255).
  // Without SSE2 (other processors) the loop below does every pixel the same way.
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const bool faded = (mod >> 24) != 255;
  const __m128i vmod = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(mod)), zero);
  auto half = [&](__m128i s16, __m128i d16) {
    if (tinted || faded) s16 = Div255(_mm_mullo_epi16(s16, vmod));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(full, a);
    const __m128i sc = _mm_or_si128(_mm_and_si128(s16, colourLanes), alphaLanes);
    return _mm_add_epi16(Div255(_mm_mullo_epi16(sc, a)), Div255(_mm_mullo_epi16(d16, inv)));
  };
  for (; x + 4 <= n; x += 4) {  // (what the wide step left)
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;  // nothing to add
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    uint32_t c = src[x];
    if (tinted) {
      c = (c & 0xFF000000u) | (Div255Lanes((c & 0x00FF00FFu) * ((mod >> 16) & 255)) & 0x00FF0000u) |
          (Div255Lanes((c & 0x00FF00FFu) * (mod & 255)) & 0xFFu) | (Div255Lanes(((c >> 8) & 255) * ((mod >> 8) & 255)) << 8);
    }
    Blend(dst[x], c, mod >> 24);
  }
}

namespace {

// SDL's bilinear mix of four straight-alpha texels, fractions in 1/65536.
[[gnu::always_inline]] inline uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int32_t ex,
                                           int32_t ey) {
  if (c00 == c01 && c10 == c11 && c00 == c10) return c00;
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    const int32_t a = static_cast<int32_t>((c00 >> s) & 255), b = static_cast<int32_t>((c01 >> s) & 255);
    const int32_t c = static_cast<int32_t>((c10 >> s) & 255), d = static_cast<int32_t>((c11 >> s) & 255);
    const int32_t t1 = ((((b - a) * ex) >> 16) + a) & 0xff;
    const int32_t t2 = ((((d - c) * ex) >> 16) + c) & 0xff;
    out |= static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << s;
  }
  return out;
}

#if defined(__SSE2__)
// The same mix with 8-bit weights, all four channels at once: within a level or two of
// SDL's (its copies' soft edges differ from ours by that much anyway), at a fraction of the
// cost. Turned and stretched pictures are mixed this way.
[[gnu::always_inline]] inline uint32_t MixQuick(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int32_t ex,
                                                int32_t ey) {
  if (c00 == c01 && c10 == c11 && c00 == c10) return c00;
  const __m128i zero = _mm_setzero_si128();
  const int16_t wx = static_cast<int16_t>(ex >> 8), wy = static_cast<int16_t>(ey >> 8);
  // Left texels weighed by 256 - wx, right ones by wx: one row's two texels side by side.
  const __m128i wRow = _mm_set_epi16(wx, wx, wx, wx, static_cast<int16_t>(256 - wx), static_cast<int16_t>(256 - wx),
                                     static_cast<int16_t>(256 - wx), static_cast<int16_t>(256 - wx));
  const __m128i top = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c01), static_cast<int>(c00)), zero), wRow);
  const __m128i bottom = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c11), static_cast<int>(c10)), zero), wRow);
  // Each row's sum (the two halves added), down to 8 bits.
  const __m128i t = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
  const __m128i b = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
  const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<int16_t>(256 - wy))),
                                                 _mm_mullo_epi16(b, _mm_set1_epi16(wy))),
                                   8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
}
#else
#define MixQuick Mix
#endif

// A stretch with SDL's linear filter (7-bit weights, edges held), of the block at (sx, sy)
// into an ow x oh picture.
void StretchLinear(const uint32_t* src, int stride, int sx, int sy, int sw, int sh, uint32_t* out, int ow, int oh) {
  auto start = [](int from, int to, int& step) {
    step = static_cast<int>((static_cast<int64_t>(from) << 16) / to);
    const int64_t half = static_cast<int64_t>(step) * 0x8000;
    return static_cast<int>((half + 0x8000) >> 16) - 0x8000;
  };
  int stepX, stepY;
  const int startX = start(sw, ow, stepX), startY = start(sh, oh, stepY);
  auto lerp = [](uint32_t a, uint32_t b, uint32_t fb) {  // fb in 1/128 towards b
    const uint32_t fa = 128 - fb;
    uint32_t o = 0;
    for (int s = 0; s < 32; s += 8) o |= ((((a >> s) & 255) * fa + ((b >> s) & 255) * fb) >> 7) << s;
    return o;
  };
  // The two texels a position (16.16) falls between along an axis of n, and the weight
  // of the second; outside the picture the edge texel is held.
  struct Tap {
    int i0, i1;
    uint32_t w;
  };
  auto tap = [](int f, int n) {
    Tap t{f >> 16, 0, static_cast<uint32_t>(f & 0xffff) >> 9};
    if (f < 0) t.i0 = 0, t.w = 0;
    t.i1 = std::min(t.i0 + 1, n - 1);
    if (t.i0 >= n - 1) t.i0 = n - 1, t.w = 0;
    return t;
  };
  for (int y = 0; y < oh; ++y) {
    const Tap ty = tap(startY + y * stepY, sh);
    const uint32_t* r0 = src + static_cast<int64_t>(sy + ty.i0) * stride + sx;
    const uint32_t* r1 = src + static_cast<int64_t>(sy + ty.i1) * stride + sx;
    uint32_t* o = out + static_cast<int64_t>(y) * ow;
    for (int x = 0; x < ow; ++x) {
      const Tap tx = tap(startX + x * stepX, sw);
      o[x] = lerp(lerp(r0[tx.i0], r1[tx.i0], ty.w), lerp(r0[tx.i1], r1[tx.i1], ty.w), tx.w);
    }
  }
}

}  // namespace

bool Canvas::CopyIntoFrame(Layer& l, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh,
                           float sdlAngle, float centreX, float centreY, bool flipX, bool flipY, float alpha,
                           bool blend) {
  if (!framePixels_ || activeLayer_ || l.pixels.size() != static_cast<size_t>(l.w) * static_cast<size_t>(l.h)) {
    return false;
  }
  if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > l.w || sy + sh > l.h) return false;
  if (!(std::fabs(dx) < 1e6f && std::fabs(dy) < 1e6f && dw < 1e5f && dh < 1e5f)) return false;
  // SDL truncates the destination to whole pixels.
  const int fx = static_cast<int>(dx), fy = static_cast<int>(dy), fw = static_cast<int>(dw), fh = static_cast<int>(dh);
  if (fw <= 0 || fh <= 0) return true;
  int cx0, cy0, cx1, cy1;
  SDL_RenderFlush(renderer_);  // SDL's queued work lands first
  if (!FrameClip(cx0, cy0, cx1, cy1)) return true;
  const uint32_t mod = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
  uint32_t* frame = static_cast<uint32_t*>(framePixels_->pixels);
  const int64_t pitch = framePixels_->pitch / 4;
  const uint32_t* tex = l.pixels.data();
  int texW = l.w;
  const bool turned = sdlAngle != 0 || flipX || flipY;
  if (turned && (fw != sw || fh != sh)) {
    // SDL stretches a picture to its size on screen before it turns it; so does this.
    if (static_cast<int64_t>(fw) * fh > 4'000'000 || sw != l.w || sh != l.h) return false;
    if (l.stretchedW != fw || l.stretchedH != fh) {
      l.stretched.resize(static_cast<size_t>(fw) * static_cast<size_t>(fh));
      StretchLinear(tex, l.w, sx, sy, sw, sh, l.stretched.data(), fw, fh);
      l.stretchedW = fw;
      l.stretchedH = fh;
    }
    tex = l.stretched.data();
    texW = fw;
    sx = sy = 0;
    sw = fw;
    sh = fh;
  }

  if (!turned && fw == sw && fh == sh) {  // a straight copy, row by row
    const int x0 = std::max(fx, cx0), x1 = std::min(fx + fw, cx1);
    const int y0 = std::max(fy, cy0), y1 = std::min(fy + fh, cy1);
    for (int y = y0; y < y1; ++y) {
      uint32_t* out = frame + y * pitch;
      const uint32_t* in = tex + static_cast<int64_t>(sy + y - fy) * texW + (sx - fx);
      if (!blend) {
        if (x1 > x0) std::memcpy(out + x0, in + x0, static_cast<size_t>(x1 - x0) * 4);
      } else {
        if (x1 > x0) BlendSpan(out + x0, in + x0, x1 - x0, (mod << 24) | 0x00FFFFFFu);
      }
    }
    return true;
  }

  // Every other copy maps each frame pixel centre back to a position in the layer.
  // SDL's angles turn clockwise on screen, which with y down is the usual rotation matrix.
  const double rad = static_cast<double>(sdlAngle) * (3.14159265358979323846 / 180.0);
  double cs = std::cos(rad), sn = std::sin(rad);
  // SDL turns multiples of 90 degrees (and mirrors unturned copies) texel for texel.
  const double quarter = static_cast<double>(sdlAngle) / 90.0;
  const bool square = quarter == std::floor(quarter);
  if (square) {
    cs = std::round(cs);
    sn = std::round(sn);
  }
  const double px = fx + static_cast<double>(centreX), py = fy + static_cast<double>(centreY);
  // Position in the stretched picture (fw x fh, pixel centres at +0.5) as affine functions of
  // the frame pixel centre: q = R(-angle) (p - pivot) + centre, then mirrored.
  double qxX = cs, qxY = sn, qx0 = -cs * px - sn * py + centreX;
  double qyX = -sn, qyY = cs, qy0 = sn * px - cs * py + centreY;
  if (flipX) {
    const double edge = fw + (square ? 0.0 : 1.0);
    qxX = -qxX, qxY = -qxY, qx0 = edge - qx0;
  }
  if (flipY) {
    const double edge = fh + (square ? 0.0 : 1.0);
    qyX = -qyX, qyY = -qyY, qy0 = edge - qy0;
  }
  // In layer texels, less half a texel (so whole numbers are texel centres for bilinear).
  const double kx = static_cast<double>(sw) / fw, ky = static_cast<double>(sh) / fh;
  const double tX = qxX * kx, tY = qxY * kx, t0 = qx0 * kx + sx - 0.5;
  const double uX = qyX * ky, uY = qyY * ky, u0 = qy0 * ky + sy - 0.5;
  // The frame pixels the turned rectangle can reach.
  double lo[2] = {1e18, 1e18}, hi[2] = {-1e18, -1e18};
  for (int k = 0; k < 4; ++k) {
    const double ux = (k & 1 ? fw : 0) - static_cast<double>(centreX), uy = (k & 2 ? fh : 0) - static_cast<double>(centreY);
    const double vx = cs * ux - sn * uy + px, vy = sn * ux + cs * uy + py;
    lo[0] = std::min(lo[0], vx), hi[0] = std::max(hi[0], vx);
    lo[1] = std::min(lo[1], vy), hi[1] = std::max(hi[1], vy);
  }
  const int x0 = std::max(cx0, static_cast<int>(std::floor(lo[0])) - 1), x1 = std::min(cx1, static_cast<int>(std::ceil(hi[0])) + 1);
  const int y0 = std::max(cy0, static_cast<int>(std::floor(lo[1])) - 1), y1 = std::min(cy1, static_cast<int>(std::ceil(hi[1])) + 1);
  if (x0 >= x1 || y0 >= y1) return true;

  constexpr double kOne = 65536.0;
  const int64_t stepTX = std::llround(tX * kOne), stepUX = std::llround(uX * kOne);
  const bool nearest = square;
  // Bilinear copies need both neighbours inside: SDL leaves the outermost texel ring of a
  // turned copy out, and clamps a stretched one to its edge.
  const int64_t tMin = sx, tMax = nearest ? sx + sw - 1 : sx + sw - 2;
  const int64_t uMin = sy, uMax = nearest ? sy + sh - 1 : sy + sh - 2;
  const bool clampEdges = !turned;
  for (int y = y0; y < y1; ++y) {
    uint32_t* out = frame + y * pitch;
    const double cyc = y + 0.5, cxc = x0 + 0.5;
    const int64_t tStart = std::llround((t0 + tX * cxc + tY * cyc) * kOne) + (nearest ? 32768 : 0);
    const int64_t uStart = std::llround((u0 + uX * cxc + uY * cyc) * kOne) + (nearest ? 32768 : 0);
    int64_t lo = x0, hi = x1;
    if (clampEdges) {
      lo = std::max<int64_t>(lo, fx), hi = std::min<int64_t>(hi, fx + fw);
      if (y < fy || y >= fy + fh) continue;
    } else {
      // Only the pixels whose texels are all inside: the row's stretch for each axis.
      auto narrow = [&](int64_t start, int64_t step, int64_t vmin, int64_t vmax) {
        const int64_t a = vmin * 65536, b = (vmax + 1) * 65536 - 1;
        if (step == 0) {
          if (start < a || start > b) hi = lo;
          return;
        }
        auto floorDiv = [](int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); };
        auto ceilDiv = [&](int64_t n, int64_t d) { return -floorDiv(-n, d); };
        const int64_t kmin = step > 0 ? ceilDiv(a - start, step) : ceilDiv(start - b, -step);
        const int64_t kmax = step > 0 ? floorDiv(b - start, step) : floorDiv(start - a, -step);
        lo = std::max(lo, x0 + kmin);
        hi = std::min(hi, x0 + kmax + 1);
      };
      narrow(tStart, stepTX, tMin, tMax);
      narrow(uStart, stepUX, uMin, uMax);
    }
    if (lo >= hi) continue;
    int64_t t = tStart + (lo - x0) * stepTX, u = uStart + (lo - x0) * stepUX;
    for (int64_t x = lo; x < hi; ++x, t += stepTX, u += stepUX) {
      int64_t ti = t >> 16, ui = u >> 16;
      int32_t ex = static_cast<int32_t>(t & 0xffff), ey = static_cast<int32_t>(u & 0xffff);
      if (clampEdges) {
        // A stretched copy covers exactly its rectangle and holds its edge texels.
        if (ti < sx) ti = sx, ex = 0;
        if (ti > sx + sw - 1) ti = sx + sw - 1, ex = 0;
        if (ui < sy) ui = sy, ey = 0;
        if (ui > sy + sh - 1) ui = sy + sh - 1, ey = 0;
      }
      const uint32_t* p = tex + ui * texW + ti;
      uint32_t c;
      if (nearest) {
        c = *p;
      } else {
        const int64_t right = ti + 1 < sx + sw ? 1 : 0, down = ui + 1 < sy + sh ? texW : 0;
        c = MixQuick(p[0], p[right], p[down], p[down + right], ex, ey);
      }
      if (blend) {
        Blend(out[x], c, mod);
      } else {
        out[x] = c;
      }
    }
  }
  return true;
}

}  // namespace rb
