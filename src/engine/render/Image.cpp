#include "engine/render/Image.h"

#include <png.h>

#include <bit>

#include "core/Log.h"

namespace rb {

namespace {
// ARGB8888 as 32-bit words: in memory, B G R A on a little-endian machine.
constexpr png_uint_32 kFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
// Larger pictures than any screen are refused rather than read into memory.
constexpr uint64_t kMaxPixels = 16384ull * 16384ull;
}  // namespace

bool SavePng(const Image& image, const std::string& path) {
  if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    log::Error("render: cannot save '{}': the image is empty", path);
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = kFormat;
  // Screenshots are saved in the middle of a run: a quick, lighter compression.
  png.flags = PNG_IMAGE_FLAG_FAST;
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), image.width * 4, nullptr) != 0;
  if (!ok) log::Error("render: cannot save '{}': {}", path, png.message);
  png_image_free(&png);
  return ok;
}

bool LoadPng(const std::string& path, Image& out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    log::Error("render: cannot read '{}': {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  if (static_cast<uint64_t>(png.width) * png.height > kMaxPixels) {
    log::Error("render: cannot read '{}': {} x {} pixels is larger than any picture the game uses", path, png.width,
               png.height);
    png_image_free(&png);
    return false;
  }
  png.format = kFormat;
  std::vector<uint32_t> pixels(static_cast<size_t>(png.width) * static_cast<size_t>(png.height));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), static_cast<png_int_32>(png.width * 4), nullptr)) {
    log::Error("render: cannot read '{}': {}", path, png.message);
    png_image_free(&png);
    return false;
  }
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  out.pixels = std::move(pixels);
  return true;
}

}  // namespace rb
