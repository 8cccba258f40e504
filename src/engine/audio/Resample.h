// Turns a mono float clip into the device's interleaved 16-bit frames at a given pitch.
// SDL_mixer plays chunks as they are, so pitch is baked in here: a pitch of 1.2 reads the
// clip 1.2 times faster and the chunk is that much shorter.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rb::audio {

// Linear interpolation; samples are clamped to ±1 before conversion. `channels` copies of
// each frame are written (the clip is mono).
std::vector<int16_t> ResampleToS16(std::span<const float> mono, int sourceRate, float pitch, int deviceRate,
                                   int channels);

// Frames ResampleToS16 produces for these arguments.
size_t ResampledFrames(size_t sourceSamples, int sourceRate, float pitch, int deviceRate);

}  // namespace rb::audio
