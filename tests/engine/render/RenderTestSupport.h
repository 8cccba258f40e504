// Shared helpers for the drawing tests: a small headless device and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace rb::test {

inline std::unique_ptr<RenderDevice> MakeHeadless(int w = 200, int h = 120, bool antiAlias = true) {
  RenderConfig cfg;
  cfg.headless = true;
  cfg.width = w;
  cfg.height = h;
  cfg.antiAlias = antiAlias;
  return RenderDevice::Create(cfg);
}

// Colours compared in 8-bit steps, with a tolerance for rounding and edge blending.
inline ::testing::AssertionResult NearColor(Color actual, Color expected, int tolerance = 3) {
  auto d = [](float a, float b) { return std::abs(static_cast<int>(std::lround(a * 255)) - static_cast<int>(std::lround(b * 255))); };
  if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance && d(actual.b, expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got rgb(" << std::lround(actual.r * 255) << "," << std::lround(actual.g * 255) << ","
                                       << std::lround(actual.b * 255) << ") want rgb(" << std::lround(expected.r * 255) << ","
                                       << std::lround(expected.g * 255) << "," << std::lround(expected.b * 255) << ")";
}

inline Image Frame(RenderDevice& d) {
  Image img;
  EXPECT_TRUE(d.ReadFrame(img));
  return img;
}

// `draw` done twice over `ground`: into `layer` (a frame-sized opaque layer, so SDL draws
// it), which is then shown, and straight onto the headless frame (so the canvas draws it).
struct BothWays {
  Image bySdl, ours;
};
inline BothWays DrawBothWays(RenderDevice& d, LayerId layer, Color ground, const std::function<void(Canvas&)>& draw) {
  Canvas& c = d.GetCanvas();
  BothWays out;
  EXPECT_TRUE(c.BeginLayer(layer, ground));
  draw(c);
  c.EndLayer();
  d.BeginFrame(Color::Black());
  c.DrawLayer(layer, {0, 0, static_cast<float>(c.Width()), static_cast<float>(c.Height())});
  d.EndFrame();
  out.bySdl = Frame(d);
  d.BeginFrame(ground);
  draw(c);
  d.EndFrame();
  out.ours = Frame(d);
  EXPECT_EQ(out.bySdl.pixels.size(), out.ours.pixels.size());
  return out;
}

}  // namespace rb::test
