// Shared helpers for the drawing tests: a small headless device and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace rb::test
