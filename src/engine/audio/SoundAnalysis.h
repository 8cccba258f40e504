// Numbers to judge synthesized music without listening to it: its tempo as the onsets
// show it, where its energy lies in the spectrum, and how smoothly a loop wraps. Used by the
// tests and by the music report tool; nothing here runs in the game.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace rb::audio {

// Onset strength every `hop` samples: how many decibels the loudness of a window of 4 hops
// rose from the window before, broadband plus in the highs (x[i] - x[i-1]), so that kick
// drums and hi-hats both count.
std::vector<float> OnsetStrength(std::span<const float> samples, int hop);

// Beats a minute between minBpm and maxBpm, from the autocorrelation of the onset strength
// (weighted towards 120 within about half an octave, as listeners pick a beat); 0 when there are no onsets.
float EstimateTempo(std::span<const float> samples, int sampleRate, float minBpm = 60, float maxBpm = 200);

// Seconds of the clear onsets: peaks of the onset strength well above its local average.
std::vector<float> DetectOnsets(std::span<const float> samples, int sampleRate);

struct SpectrumShares {
  // Shares of the power below 150 Hz, 150-500 Hz, 500-2000 Hz, 2-6 kHz and above 6 kHz.
  std::array<float, 5> bands{};
  float centroidHz = 0;  // power-weighted mean frequency
};
// Averaged over Hann-windowed frames of 4096 samples.
SpectrumShares MeasureSpectrum(std::span<const float> samples, int sampleRate);

// The step from the last sample of a loop to its first, against the steps inside it (the
// 99.9th percentile of |x[i+1] - x[i]|): above 1 the wrap jumps more than the music ever does
// and would click.
float SeamJump(std::span<const float> loop);

// Root mean square of each window of `window` samples, in dBFS (-120 for silence).
std::vector<float> WindowRmsDb(std::span<const float> samples, size_t window);

}  // namespace rb::audio
