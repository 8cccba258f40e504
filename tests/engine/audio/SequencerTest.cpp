// The sequencer: notes start on their sample, the loop wraps seamlessly (what sounds past
// its end continues at its start, exactly as a performance that never stops), parts add up
// to the mix, and the mix is normalised.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundAnalysis.h"

namespace rb {
namespace {

constexpr int kRate = 44100;

SoundLayer Layer(Wave wave, float freq, float decay, float sustain = 0, float release = 0.05f) {
  SoundLayer l;
  l.wave = wave;
  l.freqFrom = l.freqTo = freq;
  l.attack = 0.002f;
  l.decay = decay;
  l.sustain = sustain;
  l.release = release;
  return l;
}

MusicInstrument Drum(std::string name, float duration) {
  MusicInstrument in;
  in.name = std::move(name);
  in.kind = MusicInstrument::Kind::Drum;
  in.duration = duration;
  in.layers = {Layer(Wave::Sine, 1000, duration)};
  return in;
}

MusicInstrument Tone(std::string name, float release) {
  MusicInstrument in;
  in.name = std::move(name);
  in.layers = {Layer(Wave::Saw, 1, 0.2f, 0.6f, release)};
  in.layers[0].lowpassFrom = in.layers[0].lowpassTo = 3000;
  return in;
}

// Two bars at 128 beats a minute (a beat is not a whole number of samples).
MusicScore Score() {
  MusicScore s;
  s.name = "test";
  s.tempo = 128;
  s.beats = 8;
  return s;
}

TEST(Sequencer, ANoteAtBeatNStartsAtItsSample) {
  MusicScore s = Score();
  s.instruments = {Drum("click", 0.01f)};
  // beat × 60 / 128 × 44100, rounded: a beat is 20671.875 samples.
  struct Case {
    double beat;
    size_t sample;
  };
  const Case cases[] = {{0, 0}, {1, 20672}, {2.5, 51680}, {5.25, 108527}, {7.75, 160207}};
  for (const Case& c : cases) s.notes.push_back({c.beat, 0.25, 0, 69, 1});
  EXPECT_EQ(music::LoopSamples(s, kRate), 165375u);
  const std::vector<float> out = music::Render(s, kRate, {.normalize = false});
  ASSERT_EQ(out.size(), 165375u);
  for (const Case& c : cases) {
    EXPECT_EQ(music::BeatSample(s, c.beat, kRate), c.sample);
    // The envelope opens from zero at the note's first sample and is heard from the next.
    for (size_t i = c.sample >= 200 ? c.sample - 200 : 0; i <= c.sample; ++i) ASSERT_EQ(out[i], 0.0f) << c.beat << " at " << i;
    EXPECT_NE(out[c.sample + 1], 0.0f) << c.beat;
  }
  EXPECT_EQ(music::BeatSample(s, 1, 48000), 22500u);
}

// A score whose end reaches over its start in every way: a long release, the echo's repeats
// and the pump's swell after a kick on the last step.
MusicScore WrappingScore() {
  MusicScore s = Score();
  s.instruments = {Drum("kick", 0.2f), Tone("lead", 0.4f), Tone("pad", 0.6f)};
  s.instruments[1].echo = {.beats = 0.75f, .feedback = 0.5f, .mix = 0.5f};
  s.instruments[2].pump = {.by = "kick", .depth = 0.6f, .release = 0.3f};
  for (double b = 0; b < 8; b += 1) s.notes.push_back({b, 0.25, 0, 69, 1});
  s.notes.push_back({7.75, 0.25, 0, 69, 1});
  s.notes.push_back({6.5, 1.5, 1, 69, 0.8f});  // held to the very end, then released
  s.notes.push_back({0, 8, 2, 57, 0.7f});      // the whole loop long
  s.notes.push_back({4, 4, 2, 64, 0.7f});
  std::sort(s.notes.begin(), s.notes.end(), [](const MusicNote& a, const MusicNote& b) { return a.beat < b.beat; });
  return s;
}

float MaxDiff(const std::vector<float>& a, size_t aFrom, const std::vector<float>& b, size_t bFrom, size_t n) {
  float d = 0;
  for (size_t i = 0; i < n; ++i) d = std::max(d, std::fabs(a[aFrom + i] - b[bFrom + i]));
  return d;
}

TEST(Sequencer, TheLoopIsWhatAPerformanceThatNeverStopsPlays) {
  const MusicScore s = WrappingScore();
  const std::vector<float> loop = music::Render(s, kRate, {.normalize = false});
  const std::vector<float> played = music::Render(s, kRate, {.laps = 4, .normalize = false});
  const size_t n = loop.size();
  ASSERT_EQ(played.size(), 4 * n);
  const float peak = *std::max_element(loop.begin(), loop.end());
  ASSERT_GT(peak, 0.1f);

  // From silence the first lap lacks what spills over from an earlier one...
  EXPECT_GT(MaxDiff(loop, 0, played, 0, n / 8), 0.05f * peak);
  // ...and once the echoes of that silence have died away every lap is the loop, the seam
  // between two laps included.
  EXPECT_LT(MaxDiff(loop, 0, played, 2 * n, n), 1e-4f * peak);
  EXPECT_LT(MaxDiff(loop, 0, played, 3 * n, n / 2), 1e-4f * peak);
  EXPECT_LT(audio::SeamJump(loop), 1.0f);
}

TEST(Sequencer, PartsAddUpToTheMixAndTheMixIsNormalisedAndRepeatable) {
  MusicScore s = WrappingScore();
  s.gain = 0.7f;
  const std::vector<float> raw = music::Render(s, kRate, {.normalize = false});
  std::vector<float> sum(raw.size(), 0.0f);
  for (int i = 0; i < static_cast<int>(s.instruments.size()); ++i) {
    const std::vector<float> part = music::Render(s, kRate, {.normalize = false, .instrument = i});
    ASSERT_EQ(part.size(), raw.size());
    EXPECT_GT(*std::max_element(part.begin(), part.end()), 0.0f) << s.instruments[i].name;
    for (size_t k = 0; k < part.size(); ++k) sum[k] += part[k];
  }
  EXPECT_LT(MaxDiff(sum, 0, raw, 0, raw.size()), 1e-5f);

  const std::vector<float> mix = music::Render(s, kRate);
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.7f, 1e-6f);
  EXPECT_EQ(mix, music::Render(s, kRate));
}

TEST(Sequencer, EmptyBadOrCancelledRendersGiveNothing) {
  MusicScore s = WrappingScore();
  EXPECT_TRUE(music::Render(s, 500).empty());
  std::atomic<bool> cancel{true};
  EXPECT_TRUE(music::Render(s, kRate, {.cancel = &cancel}).empty());
  s.beats = 0;
  EXPECT_TRUE(music::Render(s, kRate).empty());
}

}  // namespace
}  // namespace rb
