/*
 * Converts decibels to linear gain and back, with -80 dB as the floor both ways: 20·log10(0.0001)
 * is exactly -80.
 */
#include "engine/audio/Decibel.h"

#include <algorithm>
#include <cmath>

namespace rb::audio {

float DbToLinear(float db) {
  if (!(db > kSilenceDb)) return 0.0f;  // also catches NaN
  return std::pow(10.0f, db / 20.0f);
}

float LinearToDb(float gain) {
  if (!(gain > 0.0001f)) return kSilenceDb;
  return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

}  // namespace rb::audio
