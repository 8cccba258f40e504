// The music the game ships in content/music/: every file reads cleanly, there is a menu
// theme and at least three in-game tracks, each a loop of 30 s or more with melody, bass and
// drums and more than one section, written in its key; rendered, each peaks below full scale
// at a sensible loudness, its onsets keep the written tempo and its loop wraps without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Log.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundAnalysis.h"
#include "engine/audio/Synth.h"

namespace rb {
namespace {

constexpr int kRate = 44100;

struct ShippedMusic : ::testing::Test {
  static void SetUpTestSuite() {
    device = new AudioDevice;
    lib = new MusicLibrary(*device);
    log::Capture cap;
    lib->SetFolder(RB_CONTENT_DIR "/music");
    names = lib->TracksWithRole("menu");
    for (const std::string& n : lib->TracksWithRole("fight")) names.push_back(n);
    problems = cap.Text();
  }
  static void TearDownTestSuite() {
    delete lib;
    delete device;
  }
  static inline AudioDevice* device = nullptr;
  static inline MusicLibrary* lib = nullptr;
  static inline std::vector<std::string> names;
  static inline std::string problems;
};

float Db(float v) { return 20.0f * std::log10(std::max(v, 1e-9f)); }

TEST_F(ShippedMusic, AMenuThemeAndThreeDrivingTracksReadCleanly) {
  EXPECT_EQ(problems.find("warn"), std::string::npos) << problems;
  EXPECT_EQ(problems.find("error"), std::string::npos) << problems;
  EXPECT_EQ(lib->TracksWithRole("menu").size(), 1u);
  const std::vector<std::string> fights = lib->TracksWithRole("fight");
  EXPECT_GE(fights.size(), 3u);
  for (const std::string& n : fights) {
    const MusicScore* s = lib->Find(n);
    EXPECT_GE(s->tempo, 120) << n;
    EXPECT_LE(s->tempo, 140) << n;
  }
  EXPECT_LT(lib->Find(lib->TracksWithRole("menu")[0])->tempo, 110) << "the menu is the calm one";
}

TEST_F(ShippedMusic, EveryTrackIsALongLoopOfMelodyBassAndDrumsInItsKey) {
  for (const std::string& n : names) {
    const MusicScore& s = *lib->Find(n);
    EXPECT_GE(s.Seconds(), 30.0) << n;
    std::set<std::string> sections;
    for (const MusicSection& sec : s.sections) sections.insert(sec.name);
    EXPECT_GE(sections.size(), 3u) << n << " changes along the loop";
    int melody = 0, bass = 0, drums = 0, outOfKey = 0;
    for (const MusicNote& note : s.notes) {
      const MusicInstrument& in = s.instruments[note.instrument];
      if (in.kind == MusicInstrument::Kind::Drum) { ++drums; continue; }
      if (in.name == "bass") ++bass;
      if (in.name == "lead" || in.name == "bell") ++melody;
      if (!music::InKey(s.keyRoot, s.minor, note.midi)) ++outOfKey;
    }
    EXPECT_GT(melody, 50) << n;
    EXPECT_GT(bass, 30) << n;
    EXPECT_GT(drums, 100) << n;
    EXPECT_EQ(outOfKey, 0) << n;
  }
}

// A melody note on a beat or half-beat a semitone above a chord or bass tone sounding with it
// grates (a wrong note written by mistake, or a chord that does not fit the tune); sevenths
// and ninths are the colour of the music and pass.
TEST_F(ShippedMusic, NoMelodyNoteGratesAgainstTheHarmonyUnderIt) {
  auto harmony = [](const std::string& n) { return n == "pad" || n == "keys" || n == "bass" || n == "pluck"; };
  for (const std::string& n : names) {
    const MusicScore& s = *lib->Find(n);
    for (const MusicNote& m : s.notes) {
      const std::string& mn = s.instruments[m.instrument].name;
      if ((mn != "lead" && mn != "bell") || std::fmod(m.beat * 2, 1.0) > 1e-6) continue;
      for (const MusicNote& h : s.notes) {
        if (!harmony(s.instruments[h.instrument].name) || h.beat > m.beat + 1e-6 || h.beat + h.beats <= m.beat + 1e-6) continue;
        EXPECT_NE(((m.midi - h.midi) % 12 + 12) % 12, 1)
            << n << ": bar " << static_cast<int>(m.beat / s.beatsPerBar) + 1 << ", beat " << std::fmod(m.beat, s.beatsPerBar) + 1
            << ": " << m.midi << " over " << s.instruments[h.instrument].name << " " << h.midi;
      }
    }
  }
}

TEST_F(ShippedMusic, RenderedTracksSitBelowFullScaleKeepTheirTempoAndWrapWithoutAClick) {
  for (const std::string& n : names) {
    const MusicScore& s = *lib->Find(n);
    const std::vector<float> loop = music::Render(s, kRate);
    const SoundStats st = MeasureSound(loop, kRate);
    EXPECT_EQ(st.nonFinite, 0) << n;
    EXPECT_LT(Db(st.peak), -0.5f) << n;
    EXPECT_GT(Db(st.peak), -3.0f) << n;
    EXPECT_GT(Db(st.rms), -24.0f) << n;
    EXPECT_LT(Db(st.rms), -12.0f) << n;
    // No stretch of the loop falls silent or blares: every second within a band.
    for (float db : audio::WindowRmsDb(loop, kRate)) {
      EXPECT_GT(db, -30.0f) << n;
      EXPECT_LT(db, -10.0f) << n;
    }
    EXPECT_NEAR(audio::EstimateTempo(loop, kRate), s.tempo, s.tempo * 0.01f) << n;
    const std::vector<float> onsets = audio::DetectOnsets(loop, kRate);
    const double step = s.SecondsPerBeat() / s.stepsPerBeat;
    const auto onGrid = std::count_if(onsets.begin(), onsets.end(),
                                      [&](float t) { return std::fabs(t - std::round(t / step) * step) < 0.012; });
    EXPECT_GT(onsets.size(), s.Seconds() * 2) << n;
    EXPECT_GE(static_cast<double>(onGrid), 0.95 * static_cast<double>(onsets.size())) << n;
    EXPECT_LT(audio::SeamJump(loop), 1.0f) << n;
  }
}

}  // namespace
}  // namespace rb
