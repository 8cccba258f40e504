// PNG files written and read by the game itself (libpng): pictures come back exactly, and
// what cannot be written or read is refused with a log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "engine/render/Image.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) { return fs::temp_directory_path() / ("rb_png_" + name); }

TEST(PngFile, APictureWithTranslucentPixelsComesBackExactly) {
  Image img;
  img.width = 37;  // odd sizes: no row padding is assumed
  img.height = 5;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint32_t a = static_cast<uint32_t>(x * 7 % 256), r = static_cast<uint32_t>(y * 50), g = 200, b = 3;
      img.pixels.push_back(a << 24 | r << 16 | g << 8 | b);  // straight alpha, as the canvas keeps it
    }
  }
  const std::string path = Scratch("round.png").string();
  ASSERT_TRUE(SavePng(img, path));
  Image back;
  ASSERT_TRUE(LoadPng(path, back));
  fs::remove(path);
  EXPECT_EQ(back.width, img.width);
  EXPECT_EQ(back.height, img.height);
  EXPECT_EQ(back.pixels, img.pixels);
}

TEST(PngFile, WhatCannotBeWrittenOrReadIsRefusedWithALogLine) {
  const fs::path notPng = Scratch("not.png"), cut = Scratch("cut.png"), good = Scratch("good.png");
  std::ofstream(notPng) << "this is no picture";
  Image img;
  img.width = img.height = 64;
  img.pixels.assign(64 * 64, 0xFF336699u);
  ASSERT_TRUE(SavePng(img, good.string()));
  {
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  Image out;
  for (const fs::path& p : {Scratch("missing.png"), notPng, cut}) {
    log::Capture cap;
    EXPECT_FALSE(LoadPng(p.string(), out)) << p;
    EXPECT_TRUE(cap.Contains(p.string())) << cap.Text();
  }
  log::Capture cap;
  EXPECT_FALSE(SavePng(img, (Scratch("no-such-folder") / "x.png").string()));
  EXPECT_FALSE(SavePng(Image{}, good.string()));
  EXPECT_EQ(cap.Count("cannot save"), 2) << cap.Text();
  for (const fs::path& p : {notPng, cut, good}) fs::remove(p);
}

}  // namespace
}  // namespace rb
