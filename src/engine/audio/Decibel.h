// Decibel <-> linear gain for the mixer groups and the volume sliders.
#pragma once

namespace rb::audio {

// Anything at or below this is silence; it is also what a slider at its bottom stores.
constexpr float kSilenceDb = -80.0f;

// 10^(dB/20); -80 dB and below give exactly 0.
float DbToLinear(float db);
// 20·log10(gain); 0 and below (and tiny gains) give -80 dB.
float LinearToDb(float gain);

}  // namespace rb::audio
