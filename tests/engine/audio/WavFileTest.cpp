/*
 * Writes four samples with WriteWav and reads the file back through SDL's loader, so header and
 * sample layout are judged by an independent reader; writing into a missing folder must return
 * false.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include <unistd.h>

#include "engine/audio/WavFile.h"

namespace rb::audio {
namespace {

TEST(WavFile, SdlReadsBackWhatWasWritten) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("rb_wav_" + std::to_string(::getpid()) + ".wav")).string();
  ASSERT_TRUE(WriteWav(path, std::vector<float>{0.0f, 0.5f, -1.0f, 2.0f}, 22050));
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 len = 0;
  ASSERT_TRUE(SDL_LoadWAV(path.c_str(), &spec, &data, &len)) << SDL_GetError();
  std::filesystem::remove(path);
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_EQ(spec.channels, 1);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  // Four mono samples of two bytes. 0.5 × 32767 = 16383.5 is rounded to 16384.
  ASSERT_EQ(len, 8u);
  const auto* s = reinterpret_cast<const int16_t*>(data);
  EXPECT_EQ(s[1], 16384);
  EXPECT_EQ(s[2], -32767);
  EXPECT_EQ(s[3], 32767);  // clamped
  SDL_FreeWAV(data);

  EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", std::vector<float>{0.0f}, 22050));
}

}  // namespace
}  // namespace rb::audio
