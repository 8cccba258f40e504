/*
 * Reads the source at fractional positions, sourceRate × pitch / deviceRate samples apart.
 * ResampledFrames fixes the length and ResampleToS16 fills exactly that many frames, so both must
 * compute the same step.
 */
#include "engine/audio/Resample.h"

#include <algorithm>
#include <cmath>

namespace rb::audio {

size_t ResampledFrames(size_t sourceSamples, int sourceRate, float pitch, int deviceRate) {
  if (sourceSamples == 0 || sourceRate <= 0 || deviceRate <= 0 || !(pitch > 0)) return 0;
  const double step = static_cast<double>(sourceRate) * pitch / deviceRate;
  // 1000 samples at 22050 Hz and pitch 1.2 for a 44100 Hz device: the step is 0.6, and 1666.7
  // rounds up to 1667 frames.
  return static_cast<size_t>(std::ceil(static_cast<double>(sourceSamples) / step));
}

std::vector<int16_t> ResampleToS16(std::span<const float> mono, int sourceRate, float pitch, int deviceRate,
                                   int channels) {
  const size_t frames = ResampledFrames(mono.size(), sourceRate, pitch, deviceRate);
  channels = std::max(channels, 1);
  std::vector<int16_t> out(frames * static_cast<size_t>(channels));
  if (frames == 0) return out;
  const double step = static_cast<double>(sourceRate) * pitch / deviceRate;
  const size_t last = mono.size() - 1;
  for (size_t f = 0; f < frames; ++f) {
    const double pos = f * step;
    const size_t i = std::min(static_cast<size_t>(pos), last);
    // At the last sample both indices are equal, so the tail holds its value instead of reading
    // past the clip.
    const size_t j = std::min(i + 1, last);
    const float t = static_cast<float>(pos - static_cast<double>(i));
    float v = mono[i] + (mono[j] - mono[i]) * t;
    v = std::clamp(v, -1.0f, 1.0f);
    const auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
    for (int c = 0; c < channels; ++c) out[f * channels + c] = s;
  }
  return out;
}

}  // namespace rb::audio
