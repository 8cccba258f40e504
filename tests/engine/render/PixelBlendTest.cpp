// The blends of a headless frame: the wide steps (eight and four pixels at a time) must give
// exactly what the one-pixel step gives, for every length, tint and fade.
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"
#include "engine/render/PixelBlend.h"

namespace rb {
namespace {

std::vector<uint32_t> Noise(Random& r, int n) {
  std::vector<uint32_t> v(static_cast<size_t>(n));
  for (uint32_t& p : v) {
    p = static_cast<uint32_t>(r.Range(0, 1 << 16)) << 16 | static_cast<uint32_t>(r.Range(0, 1 << 16));
    if (r.Range(0, 4) == 0) p &= 0x00FFFFFFu;  // some fully transparent, as pictures have
    if (r.Range(0, 4) == 0) p |= 0xFF000000u;  // and some opaque
  }
  return v;
}

TEST(PixelBlend, WideStepsMatchOnePixelAtATime) {
  Random r(7);
  for (const uint32_t mod : {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF3366CCu, 0x40FF8000u}) {
    for (int n = 1; n <= 37; ++n) {
      SCOPED_TRACE(testing::Message() << "mod " << std::hex << mod << std::dec << ", " << n << " px");
      const std::vector<uint32_t> src = Noise(r, n), dst = Noise(r, n);
      std::vector<uint32_t> wide = dst, single = dst;
      BlendSpan(wide.data(), src.data(), n, mod);
      for (int i = 0; i < n; ++i) BlendSpan(&single[static_cast<size_t>(i)], &src[static_cast<size_t>(i)], 1, mod);
      EXPECT_EQ(wide, single);

      const uint32_t colour = src[0];
      std::vector<uint32_t> filled = dst, filledSingle = dst;
      BlendFill(filled.data(), n, colour);
      for (int i = 0; i < n; ++i) BlendFill(&filledSingle[static_cast<size_t>(i)], 1, colour);
      EXPECT_EQ(filled, filledSingle);
    }
  }
}

}  // namespace
}  // namespace rb
