// The synthesizer: the game's sounds are made at start-up from SoundRecipes (no sound files).
// Output is deterministic (the noise has its own generator, seeded per recipe), normalised
// so its peak is the recipe's gain (never above ±1) and, unless the sound loops, ends with a
// short fade against clicks.
#pragma once

#include <span>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace rb {

// Mono samples, round(duration × sampleRate) of them. A rate below 1000 Hz is logged and
// gives no samples.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

// Numbers to judge a sound without listening to it.
struct SoundStats {
  float duration = 0;  // seconds
  float peak = 0;      // largest |sample|
  float peakTime = 0;  // seconds from the start to the first sample at the peak
  float rms = 0;
  int nonFinite = 0;   // NaN or infinite samples
};
SoundStats MeasureSound(std::span<const float> samples, int sampleRate);

}  // namespace rb
