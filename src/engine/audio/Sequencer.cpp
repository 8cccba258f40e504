#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/Log.h"
#include "engine/audio/Synth.h"

namespace rb::music {

namespace {

constexpr float kPumpAttackSeconds = 0.004f;  // a dip that starts at once would click
constexpr float kEchoToneHz = 3500.0f;        // each repeat a little darker than the last

// Where the rendered samples go: the loop as a cycle, or a straight line that ends.
struct Track {
  std::vector<float>& buf;
  bool cycle;

  void Add(size_t at, const std::vector<float>& sound, float gain) {
    const size_t n = buf.size();
    if (n == 0) return;
    if (!cycle && at >= n) return;
    at %= n;
    for (size_t done = 0; done < sound.size();) {
      const size_t run = std::min(sound.size() - done, n - at);
      float* dst = buf.data() + at;
      const float* src = sound.data() + done;
      for (size_t k = 0; k < run; ++k) dst[k] += src[k] * gain;
      done += run;
      at = 0;
      if (!cycle) break;  // a straight track ends here
    }
  }
};

// Each distinct note (pitch and held length) of one instrument is synthesized once.
class NoteBank {
 public:
  NoteBank(const MusicInstrument& in, const MusicScore& score, int rate) : in_(in), score_(score), rate_(rate) {}

  const std::vector<float>& Get(const MusicNote& note) {
    const bool drum = in_.kind == MusicInstrument::Kind::Drum;
    const double held = note.beats * score_.SecondsPerBeat() * in_.gate;
    const long heldSamples = drum ? 0 : std::lround(held * rate_);
    const std::pair<int, long> key{drum ? 0 : note.midi, heldSamples};
    auto it = bank_.find(key);
    if (it != bank_.end()) return it->second;
    return bank_.emplace(key, Synthesize(drum ? DrumRecipe() : ToneRecipe(note.midi, static_cast<float>(heldSamples) / rate_), rate_))
        .first->second;
  }

 private:
  SoundRecipe DrumRecipe() const {
    SoundRecipe r;
    r.name = in_.name;
    r.duration = in_.duration;
    r.layers = in_.layers;
    return r;
  }

  SoundRecipe ToneRecipe(int midi, float held) const {
    SoundRecipe r;
    r.name = in_.name;
    const float hz = static_cast<float>(NoteHz(midi));
    float end = 0;
    for (SoundLayer layer : in_.layers) {
      layer.freqFrom *= hz;
      layer.freqTo *= hz;
      if (layer.length < 0) layer.length = std::max(held - layer.delay, 0.001f);
      end = std::max(end, layer.delay + layer.length + layer.release);
      r.layers.push_back(layer);
    }
    r.duration = end + 0.002f;
    return r;
  }

  const MusicInstrument& in_;
  const MusicScore& score_;
  int rate_;
  std::map<std::pair<int, long>, std::vector<float>> bank_;
};

bool Cancelled(const RenderOptions& o) { return o.cancel && o.cancel->load(std::memory_order_relaxed); }

// The pump: after each hit of the pushing instrument the level drops by `depth` within a few
// milliseconds and swells back over `release`. A cycle runs twice so that its start knows the
// hits near its end.
void ApplyPump(std::vector<float>& stem, const MusicPump& pump, const std::vector<size_t>& hits, bool cycle, int rate) {
  if (hits.empty() || pump.depth <= 0 || stem.empty()) return;
  const size_t n = stem.size();
  const float fall = std::exp(-3.0f / (pump.release * rate));  // 95 % back after `release`
  const float rise = 1.0f - std::exp(-1.0f / (kPumpAttackSeconds * rate));
  float target = 0, dip = 0;
  for (int pass = cycle ? 0 : 1; pass < 2; ++pass) {
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
      while (next < hits.size() && hits[next] <= i) {
        if (hits[next] == i) target = pump.depth;
        ++next;
      }
      dip += (target > dip ? rise : 1.0f) * (target - dip);
      target *= fall;
      if (pass == 1) stem[i] *= 1.0f - dip;
    }
  }
}

// A feedback delay: the repeats come back `beats` later, each `feedback` as loud and a little
// darker, mixed under the dry sound. A cycle runs round until the repeats left over from
// earlier laps have died away (below a millionth), so that its end and its start agree.
void ApplyEcho(const std::vector<float>& dry, std::vector<float>& out, const MusicEcho& echo, const MusicScore& score,
               bool cycle, int rate) {
  const size_t n = dry.size();
  const size_t d = static_cast<size_t>(std::lround(echo.beats * score.SecondsPerBeat() * rate));
  if (d == 0 || n == 0 || echo.mix <= 0) {
    for (size_t i = 0; i < n; ++i) out[i] += dry[i];
    return;
  }
  const float tone = 1.0f - std::exp(-6.2831853f * kEchoToneHz / rate);
  int passes = 1;
  if (cycle && echo.feedback > 0) {
    const double repeatsPerLap = static_cast<double>(n) / static_cast<double>(d);
    const double lapsToFade = std::log(1e-6) / (repeatsPerLap * std::log(echo.feedback));
    passes = 1 + std::clamp(static_cast<int>(std::ceil(lapsToFade)), 1, 40);
  } else if (cycle) {
    passes = 2;
  }
  std::vector<float> wet(d, 0.0f);  // the last d samples of the repeats, a ring
  size_t at = 0;                    // runs on across the passes: they are one stream
  float lp = 0;
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass == passes - 1;
    for (size_t i = 0; i < n; ++i) {
      const float in = i >= d ? dry[i - d] : (cycle ? dry[(i + n - d % n) % n] : 0.0f);
      float& slot = wet[at];  // the repeat of d samples ago
      lp += tone * (in + echo.feedback * slot - lp);
      slot = lp;
      if (++at == d) at = 0;
      if (last) out[i] += dry[i] + echo.mix * lp;
    }
  }
}

}  // namespace

size_t BeatSample(const MusicScore& score, double beat, int sampleRate) {
  return static_cast<size_t>(std::max(0L, std::lround(beat * score.SecondsPerBeat() * sampleRate)));
}

size_t LoopSamples(const MusicScore& score, int sampleRate) { return BeatSample(score, score.beats, sampleRate); }

std::vector<float> Render(const MusicScore& score, int sampleRate, const RenderOptions& options) {
  if (sampleRate < 1000) {
    log::Error("music: '{}' asked for at {} Hz; nothing made", score.name, sampleRate);
    return {};
  }
  const size_t loop = LoopSamples(score, sampleRate);
  if (loop == 0) return {};
  const bool cycle = options.laps <= 0;
  const size_t laps = cycle ? 1 : static_cast<size_t>(options.laps);
  std::vector<float> out(loop * laps, 0.0f);
  std::vector<float> stem;

  auto hitsOf = [&](int instrument) {
    std::vector<size_t> hits;
    for (size_t lap = 0; lap < laps; ++lap) {
      for (const MusicNote& note : score.notes) {
        if (note.instrument == instrument) hits.push_back(lap * loop + BeatSample(score, note.beat, sampleRate));
      }
    }
    return hits;
  };

  for (size_t i = 0; i < score.instruments.size(); ++i) {
    if (options.instrument >= 0 && static_cast<size_t>(options.instrument) != i) continue;
    const MusicInstrument& in = score.instruments[i];
    const bool effects = in.echo.mix > 0 || (!in.pump.by.empty() && in.pump.depth > 0);
    if (effects) stem.assign(out.size(), 0.0f);
    Track target{effects ? stem : out, cycle};
    NoteBank bank(in, score, sampleRate);
    for (size_t lap = 0; lap < laps; ++lap) {
      for (const MusicNote& note : score.notes) {
        if (note.instrument != static_cast<int>(i)) continue;
        if (Cancelled(options)) return {};
        target.Add(lap * loop + BeatSample(score, note.beat, sampleRate), bank.Get(note), note.velocity * in.volume);
      }
    }
    if (!effects) continue;
    if (!in.pump.by.empty()) ApplyPump(stem, in.pump, hitsOf(score.FindInstrument(in.pump.by)), cycle, sampleRate);
    if (in.echo.mix > 0) {
      ApplyEcho(stem, out, in.echo, score, cycle, sampleRate);
    } else {
      for (size_t k = 0; k < out.size(); ++k) out[k] += stem[k];
    }
  }
  if (Cancelled(options)) return {};

  if (options.normalize) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
      const float k = score.gain / peak;
      for (float& s : out) s *= k;
    }
  }
  return out;
}

}  // namespace rb::music
