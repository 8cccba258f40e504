// The synthesizer and the shipped sound set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/Synth.h"

namespace rb {
namespace {

constexpr int kRate = 44100;

// One layer at full level for nearly its whole length: a 1 ms attack (about 44 samples), no decay
// and a sustain of 1. Fields not set here keep their defaults, and the tests then change only what
// they are about.
SoundRecipe Tone(Wave wave, float from, float to, Sweep sweep, float duration) {
  SoundRecipe r;
  r.name = "tone";
  r.duration = duration;
  SoundLayer l;
  l.wave = wave;
  l.freqFrom = from;
  l.freqTo = to;
  l.sweep = sweep;
  l.attack = 0.001f;
  l.decay = 0;
  l.sustain = 1;
  r.layers.push_back(l);
  return r;
}

// Sign changes per second over [begin, end) of the samples.
float CrossingRate(const std::vector<float>& s, size_t begin, size_t end) {
  // Zero counts as positive. A plain tone changes sign twice per cycle, so the result is about
  // twice its frequency: 440 Hz gives about 880. The range must not be empty, as its length is the
  // divisor.
  int n = 0;
  for (size_t i = begin + 1; i < end; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n * static_cast<float>(kRate) / static_cast<float>(end - begin);
}

TEST(Synth, LengthFollowsDurationAndRate) {
  SoundRecipe r = Tone(Wave::Sine, 440, 440, Sweep::Linear, 0.25f);
  EXPECT_EQ(Synthesize(r, 44100).size(), 11025u);
  EXPECT_EQ(Synthesize(r, 22050).size(), 5513u);  // 5512.5 rounds up
  EXPECT_TRUE(Synthesize(r, 0).empty());
}

// The vectors are compared sample by sample without a tolerance, so the noise must depend on
// nothing but the recipe and the rate.
TEST(Synth, SameRecipeSameSamplesAndTheSeedChangesTheNoise) {
  SoundRecipe r = Tone(Wave::Noise, 0, 0, Sweep::Linear, 0.1f);
  const auto a = Synthesize(r, kRate);
  EXPECT_EQ(a, Synthesize(r, kRate));
  r.seed = 1234;
  const auto b = Synthesize(r, kRate);
  EXPECT_NE(a, b);
  EXPECT_EQ(b, Synthesize(r, kRate));
}

TEST(Synth, EnvelopePeaksAtTheEndOfTheAttack) {
  SoundRecipe r = Tone(Wave::Sine, 300, 300, Sweep::Linear, 0.5f);
  r.layers[0].attack = 0.1f;
  r.layers[0].decay = 0.2f;
  // The envelope reaches zero at 0.1 + 0.2 = 0.3 s; the silence check further down starts at 0.32
  // s to leave a little room.
  r.layers[0].sustain = 0.0f;
  const auto s = Synthesize(r, kRate);
  const SoundStats st = MeasureSound(s, kRate);
  // A 300 Hz cycle lasts 3.3 ms, so the highest sample can lie slightly off the end of the attack;
  // 10 ms allows for that.
  EXPECT_NEAR(st.peakTime, 0.1f, 0.01f);
  EXPECT_NEAR(st.peak, r.gain * 0.98f, 0.01f);
  // Silent again once the decay is over.
  EXPECT_LT(MeasureSound(std::span(s).subspan(static_cast<size_t>(0.32f * kRate)), kRate).peak, 1e-4f);
}

TEST(Synth, ExponentialSweepDownLowersTheCrossingRate) {
  const auto s = Synthesize(Tone(Wave::Sine, 2000, 200, Sweep::Exponential, 1.0f), kRate);
  const size_t q = s.size() / 4;
  // The pitch falls from 2000 to about 1125 Hz in the first quarter and from about 356 to 200 Hz
  // in the last. A linear sweep would pass this comparison too, which is why the middle is
  // measured as well.
  const float early = CrossingRate(s, 0, q), late = CrossingRate(s, 3 * q, s.size());
  EXPECT_GT(early, 2.5f * late);
  // Exponential sweeps reach the halfway pitch (geometric mean, about 632 Hz) at half time;
  // a linear one would still be near 1100 Hz there.
  const float mid = CrossingRate(s, s.size() / 2 - 2000, s.size() / 2 + 2000) / 2;
  EXPECT_NEAR(mid, 632, 60);
}

TEST(Synth, EveryWaveStaysWithinFullScaleEvenWhenLayersPileUp) {
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle, Wave::Noise}) {
    SoundRecipe r = Tone(w, 8000, 30, Sweep::Exponential, 0.2f);
    r.gain = 1;
    // The vector may grow while it copies its own first element; push_back has to cope with that.
    for (int i = 0; i < 4; ++i) r.layers.push_back(r.layers[0]);  // five loud layers
    // Only the last copy gets the extremes: a low-pass opening from 1 Hz almost to half the sample
    // rate, together with a high-pass and a deep, fast vibrato. The other four layers stay plain.
    r.layers.back().lowpassFrom = 1;
    r.layers.back().lowpassTo = 20000;
    r.layers.back().highpass = 5000;
    r.layers.back().vibratoRate = 40;
    r.layers.back().vibratoDepth = 12;
    const SoundStats st = MeasureSound(Synthesize(r, kRate), kRate);
    EXPECT_EQ(st.nonFinite, 0) << static_cast<int>(w);
    EXPECT_LE(st.peak, 1.0f) << static_cast<int>(w);
    // The lower bound keeps a synthesizer from passing by turning everything down to silence.
    EXPECT_GT(st.peak, 0.5f) << static_cast<int>(w);
  }
}

TEST(Synth, SoundShorterThanItsEnvelopeStillSounds) {
  // Release (0.05 s) as long as the whole sound: the note must still get its attack.
  SoundRecipe r = Tone(Wave::Square, 1500, 1500, Sweep::Linear, 0.05f);
  // Attack, decay and release add up to 66 ms, more than the 50 ms the sound lasts.
  r.layers[0].decay = 0.015f;
  r.layers[0].sustain = 0;
  r.layers[0].release = 0.05f;
  EXPECT_GT(MeasureSound(Synthesize(r, kRate), kRate).peak, 0.5f);
}

TEST(Synth, OneShotEndsAtZeroAndLoopJoinsItsEnds) {
  // 97 Hz for 0.3 s is 29.1 cycles, so the ends don't meet by themselves.
  SoundRecipe r = Tone(Wave::Saw, 97, 97, Sweep::Linear, 0.3f);  // not a whole number of cycles
  const auto oneShot = Synthesize(r, kRate);
  EXPECT_EQ(oneShot.back(), 0.0f);

  r.loop = true;
  const auto loop = Synthesize(r, kRate);
  float largestStep = 0;
  // Covers only steps inside the loop; the seam from last sample to first is checked separately.
  for (size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
  // A saw's own reset is one big step per cycle; the seam must be no bigger than a smooth step.
  EXPECT_LT(std::fabs(loop.front() - loop.back()), 0.05f);
  // The saw's resets must survive, so the seam can't be hidden by smoothing the whole loop.
  EXPECT_GT(largestStep, 0.5f);
}

TEST(ShippedSounds, AllNamedSoundsExistAndAreSane) {
  const auto recipes = LoadRecipes(RB_CONTENT_DIR "/sounds");
  std::set<std::string> names;
  for (const SoundRecipe& r : recipes) {
    names.insert(r.name);
    const auto s = Synthesize(r, kRate);
    const SoundStats st = MeasureSound(s, kRate);
    EXPECT_EQ(st.nonFinite, 0) << r.name;
    EXPECT_LE(st.peak, 1.0f) << r.name;
    EXPECT_GT(st.peak, 0.2f) << r.name;
    EXPECT_GT(st.rms, 0.01f) << r.name;
    EXPECT_LE(st.duration, 2.5f) << r.name;
    // A loop has to meet its own start, while a one-shot has to end in silence; either would click
    // otherwise.
    if (r.loop) {
      EXPECT_LT(std::fabs(s.front() - s.back()), 0.15f) << r.name << " clicks at its loop point";
    } else {
      EXPECT_LT(std::fabs(s.back()), 1e-6f) << r.name;
    }
  }
  // Sounds beyond this list are allowed; only a missing one fails.
  for (const char* n : {"punch", "kick", "hit", "swing", "jump", "land", "death", "pistol", "rifle", "shotgun",
                        "sniper", "minigun", "heavy", "grenade_bounce", "explosion", "laser", "laser_hum", "pickup",
                        "throw", "countdown_beep", "fight_chord", "click", "coin", "level_up", "woosh1", "woosh2",
                        "spring", "saw", "spike"}) {
    EXPECT_TRUE(names.count(n)) << n << " is missing";
  }
  for (const SoundRecipe& r : recipes) {
    if (r.name == "laser_hum" || r.name == "saw") {
      EXPECT_TRUE(r.loop) << r.name;
    }
  }
}

TEST(Synth, NarrowPulsesAreCentredOnZero) {
  for (float duty : {0.1f, 0.25f, 0.5f, 0.8f}) {
    SoundRecipe r = Tone(Wave::Square, 220, 220, Sweep::Linear, 0.5f);
    r.layers[0].duty = duty;
    const std::vector<float> s = Synthesize(r, kRate);
    double sum = 0;
    for (float v : s) sum += v;
    EXPECT_NEAR(sum / static_cast<double>(s.size()), 0.0, 0.01) << duty;
  }
}

}  // namespace
}  // namespace rb
