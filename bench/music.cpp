// How long the music of content/music/ takes to synthesize (the wait between asking for a
// track and hearing it), and, with --report DIR, a look at every track without ears: each is
// written to DIR as a WAV (the loop, and the loop played twice to hear the wrap) with its
// level, tempo by onsets, seam, loudness over time and the spectrum of its parts printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/Log.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundAnalysis.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

namespace {

constexpr int kRate = 44100;

rb::MusicLibrary& Library() {
  static rb::AudioDevice device;  // silent: the scores only are read
  static rb::MusicLibrary lib(device);
  static bool once = [] {
    rb::log::SetMinLevel(rb::LogLevel::Warning);
    lib.SetFolder(RB_CONTENT_DIR "/music");
    return true;
  }();
  (void)once;
  return lib;
}

std::vector<std::string> TrackNames() {
  std::vector<std::string> names;
  for (const char* role : {"menu", "fight"}) {
    for (std::string& n : Library().TracksWithRole(role)) names.push_back(std::move(n));
  }
  return names;
}

void BM_RenderTrack(benchmark::State& state, std::string name) {
  const rb::MusicScore* score = Library().Find(name);
  for (auto _ : state) benchmark::DoNotOptimize(rb::music::Render(*score, kRate).data());
  state.counters["music_s"] = score->Seconds();
}

// The melody's notes that start on a beat, and how many of them are a tone of the harmony
// (chords and bass) sounding at that moment: a wrong note written by mistake shows here.
float ChordToneShare(const rb::MusicScore& s) {
  const int lead = s.FindInstrument("lead") >= 0 && std::any_of(s.notes.begin(), s.notes.end(), [&](const rb::MusicNote& n) { return n.instrument == s.FindInstrument("lead"); })
                       ? s.FindInstrument("lead")
                       : s.FindInstrument("bell");
  int onBeat = 0, fitting = 0;
  for (const rb::MusicNote& m : s.notes) {
    if (m.instrument != lead || std::fmod(m.beat, 1.0) > 1e-6) continue;
    ++onBeat;
    for (const rb::MusicNote& h : s.notes) {
      const std::string& hn = s.instruments[h.instrument].name;
      if (hn != "pad" && hn != "keys" && hn != "pluck" && hn != "bass") continue;
      // A chord tone struck within the bar up to this beat and still held, or the bass.
      const double barStart = std::floor(m.beat / s.beatsPerBar) * s.beatsPerBar;
      if (h.beat <= m.beat + 1e-6 && h.beat >= barStart - 1e-6 && (h.midi - m.midi) % 12 == 0) {
        ++fitting;
        break;
      }
    }
  }
  return onBeat ? static_cast<float>(fitting) / onBeat : 1.0f;
}

float Db(float v) { return v > 1e-9f ? 20.0f * std::log10(v) : -180.0f; }

int Report(const std::string& dir) {
  for (const std::string& name : TrackNames()) {
    const rb::MusicScore& s = *Library().Find(name);
    const std::vector<float> loop = rb::music::Render(s, kRate);
    const rb::SoundStats st = rb::MeasureSound(loop, kRate);
    std::vector<float> twice(loop);
    twice.insert(twice.end(), loop.begin(), loop.end());
    rb::audio::WriteWav(dir + "/" + name + ".wav", loop, kRate);
    rb::audio::WriteWav(dir + "/" + name + "_twice.wav", twice, kRate);
    const std::vector<float> rms = rb::audio::WindowRmsDb(loop, kRate);  // one value a second
    const auto [lo, hi] = std::minmax_element(rms.begin(), rms.end());
    std::printf("%s (%s): %.1f s, %d sections, %zu notes, tempo %.1f, detected %.2f bpm\n", name.c_str(), s.role.c_str(),
                s.Seconds(), static_cast<int>(s.sections.size()), s.notes.size(), s.tempo,
                rb::audio::EstimateTempo(loop, kRate));
    std::printf("  peak %.2f dBFS, rms %.1f dBFS, loudness over the loop %.1f..%.1f dBFS, seam jump %.3f (<1: no click)\n",
                Db(st.peak), Db(st.rms), *lo, *hi, rb::audio::SeamJump(loop));
    const std::vector<float> onsets = rb::audio::DetectOnsets(loop, kRate);
    const double step = s.SecondsPerBeat() / s.stepsPerBeat;
    const size_t onGrid = static_cast<size_t>(std::count_if(onsets.begin(), onsets.end(), [&](float t) {
      return std::fabs(t - std::round(t / step) * step) < 0.012;
    }));
    std::printf("  %zu onsets detected, %.0f %% of them within 12 ms of the written grid of steps\n", onsets.size(),
                onsets.empty() ? 0.0 : 100.0 * onGrid / onsets.size());
    std::printf("  melody notes on a beat that belong to the chord sounding there: %.0f %%\n", 100 * ChordToneShare(s));
    for (size_t i = 0; i < s.instruments.size(); ++i) {
      const std::vector<float> part = rb::music::Render(s, kRate, {.normalize = false, .instrument = static_cast<int>(i)});
      const rb::SoundStats ps = rb::MeasureSound(part, kRate);
      if (ps.rms <= 0) continue;
      const rb::audio::SpectrumShares sp = rb::audio::MeasureSpectrum(part, kRate);
      std::printf("  %-8s rms %6.1f dB  centroid %6.0f Hz  bands <150 %3.0f%%  <500 %3.0f%%  <2k %3.0f%%  <6k %3.0f%%  >6k %3.0f%%\n",
                  s.instruments[i].name.c_str(), Db(ps.rms), sp.centroidHz, 100 * sp.bands[0], 100 * sp.bands[1],
                  100 * sp.bands[2], 100 * sp.bands[3], 100 * sp.bands[4]);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0) return Report(argv[i + 1]);
  }
  for (const std::string& name : TrackNames()) benchmark::RegisterBenchmark(("BM_RenderTrack/" + name).c_str(), BM_RenderTrack, name)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
