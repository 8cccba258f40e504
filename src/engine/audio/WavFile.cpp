/*
 * Packs mono float samples into one in-memory WAV image, a 44-byte header followed by 16-bit
 * samples, and hands it to the file in a single write.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "core/Log.h"

namespace rb::audio {

namespace {
void Put32(std::vector<char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}
void PutTag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WriteWav(const std::string& path, std::span<const float> mono, int sampleRate) {
  if (sampleRate <= 0) {
    log::Error("wav: bad sample rate {} for {}", sampleRate, path);
    return false;
  }
  const auto dataBytes = static_cast<uint32_t>(mono.size() * 2);
  std::vector<char> b;
  b.reserve(44 + dataBytes);
  // Little-endian RIFF, written byte by byte so the file is the same on any machine.
  PutTag(b, "RIFF");
  // A RIFF size leaves out its own tag and size field: 4 bytes of WAVE, 24 of the fmt chunk and 8
  // of the data chunk's header make 36.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float s : mono) {
    // NaN and infinity become silence, as rounding them to an integer gives no dependable value.
    // -1.0 maps to -32767, stored as the bytes 01 80.
    const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(v * 32767.0f))));
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(b.data(), static_cast<std::streamsize>(b.size()))) {
    log::Error("wav: cannot write {}", path);
    return false;
  }
  return true;
}

}  // namespace rb::audio
