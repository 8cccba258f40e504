// A CPU copy of a frame or layer, for screenshots, tests and tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Math.h"

namespace rb {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB8888, rows top to bottom

  bool Empty() const { return width <= 0 || height <= 0; }
  // Out-of-range coordinates read as transparent black.
  uint32_t Argb(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  Color At(int x, int y) const {
    uint32_t p = Argb(x, y);
    return Color::Rgb255((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24);
  }
};

// PNG files through libpng. Both log the path and the reason on failure.
bool SavePng(const Image& image, const std::string& path);
bool LoadPng(const std::string& path, Image& out);

}  // namespace rb
