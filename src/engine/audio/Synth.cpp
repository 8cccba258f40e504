#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/Math.h"

namespace rb {

namespace {

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kCeiling = 0.98f;        // the loudest peak, a hair under full scale
constexpr float kMinAttack = 0.0005f;    // an instant onset clicks
constexpr float kFadeOutSeconds = 0.005f;
constexpr float kLoopBlendSeconds = 0.02f;

// xorshift32: tiny, and the same numbers on every machine.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x6D2B79F5u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

uint32_t NameSeed(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) { h ^= c; h *= 16777619u; }
  return h;
}

float Interpolate(float from, float to, float u, Sweep sweep) {
  if (sweep == Sweep::Exponential && from > 0 && to > 0) return from * std::pow(to / from, u);
  return from + (to - from) * u;
}

// Removes the step of a naive saw or square at its discontinuity, which would otherwise
// alias into a harsh fizz at high pitches.
float PolyBlep(float t, float dt) {
  if (dt <= 0) return 0;
  if (t < dt) { t /= dt; return t + t - t * t - 1.0f; }
  if (t > 1.0f - dt) { t = (t - 1.0f) / dt; return t * t + t + t + 1.0f; }
  return 0;
}

struct Envelope {
  float attack, decay, sustain, release, noteOff;

  float Level(float t) const {
    if (t < noteOff) return Adsr(t);
    if (release <= 0) return 0;
    const float x = (t - noteOff) / release;
    if (x >= 1) return 0;
    // Decay and release fall along a quadratic curve, closer to a struck thing than a line.
    return Adsr(noteOff) * (1 - x) * (1 - x);
  }
  float Adsr(float t) const {
    if (t < attack) return t / attack;
    const float x = decay > 0 ? (t - attack) / decay : 1.0f;
    if (x >= 1) return sustain;
    return sustain + (1 - sustain) * (1 - x) * (1 - x);
  }
  bool Over(float t) const { return t >= noteOff && (release <= 0 || t >= noteOff + release); }
};

void RenderLayer(const SoundLayer& layer, size_t index, const SoundRecipe& recipe, int sampleRate, std::vector<float>& out) {
  const float sr = static_cast<float>(sampleRate);
  const float nyquistSafe = 0.45f * sr;
  const size_t start = static_cast<size_t>(std::lround(layer.delay * sr));
  if (start >= out.size()) return;

  const float inf = std::numeric_limits<float>::infinity();
  // By default the release ends with the sound, but never before attack and decay are
  // through: a sound shorter than its envelope is cut by the fade-out rather than silenced.
  const float noteOff = layer.length >= 0 ? layer.length
                        : recipe.loop    ? inf
                                         : std::max(recipe.duration - layer.delay - layer.release,
                                                    std::max(layer.attack, kMinAttack) + layer.decay);
  const Envelope env{std::max(layer.attack, kMinAttack), layer.decay, layer.sustain, layer.release, noteOff};
  // Sweeps run over the layer's audible life (a loop's: up to the loop point).
  float life = std::isfinite(noteOff) ? noteOff + layer.release : recipe.duration - layer.delay;
  life = std::max(life, 1.0f / sr);

  Noise noise(((recipe.seed ? recipe.seed : NameSeed(recipe.name)) ^ (static_cast<uint32_t>(index + 1) * 0x9E3779B9u)));
  float noisePrev = noise.Next(), noiseNext = noise.Next();
  const bool lowpass = layer.lowpassFrom > 0 && layer.lowpassTo > 0;
  const bool highpass = layer.highpass > 0;
  const float hpRc = highpass ? 1.0f / (kTwoPi * layer.highpass) : 0.0f;
  const float hpA = highpass ? hpRc / (hpRc + 1.0f / sr) : 0.0f;
  float phase = 0, lp = 0, hpY = 0, hpX = 0;

  for (size_t i = start; i < out.size(); ++i) {
    const float t = static_cast<float>(i - start) / sr;
    if (env.Over(t)) break;
    const float u = std::min(t / life, 1.0f);
    float f = Interpolate(layer.freqFrom, layer.freqTo, u, layer.sweep);
    if (layer.vibratoDepth > 0 && layer.vibratoRate > 0) {
      f *= std::exp2(layer.vibratoDepth / 12.0f * std::sin(kTwoPi * layer.vibratoRate * t));
    }
    f = std::min(f, nyquistSafe);
    const float dt = f / sr;

    float s = 0;
    switch (layer.wave) {
      case Wave::Sine: s = std::sin(kTwoPi * phase); break;
      case Wave::Square:
        // Centred on zero: a narrow pulse would otherwise carry an offset that thumps as the
        // envelope moves it (and wastes headroom).
        s = (phase < layer.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1.0f - layer.duty, 1.0f), dt) - (2.0f * layer.duty - 1.0f);
        break;
      case Wave::Saw: s = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
      case Wave::Triangle: s = 1.0f - 4.0f * std::fabs(std::fmod(phase + 0.25f, 1.0f) - 0.5f); break;
      case Wave::Noise:
        // Below 1 Hz it is white noise; above, random values at that rate joined by straight
        // lines, which gives the low rumble of explosions.
        if (f < 1.0f) s = noise.Next();
        else s = noisePrev + (noiseNext - noisePrev) * phase;
        break;
    }
    phase += dt;
    if (phase >= 1.0f) {
      phase -= std::floor(phase);
      noisePrev = noiseNext;
      noiseNext = noise.Next();
    }

    if (lowpass) {
      const float fc = std::min(Interpolate(layer.lowpassFrom, layer.lowpassTo, u, layer.sweep), nyquistSafe);
      lp += (1.0f - std::exp(-kTwoPi * fc / sr)) * (s - lp);
      s = lp;
    }
    if (highpass) {
      hpY = hpA * (hpY + s - hpX);
      hpX = s;
      s = hpY;
    }
    out[i] += s * env.Level(t) * layer.volume;
  }
}

}  // namespace

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
  if (sampleRate < 1000) {
    log::Error("sounds: '{}' asked for at {} Hz; nothing made", recipe.name, sampleRate);
    return {};
  }
  const float sr = static_cast<float>(sampleRate);
  const size_t n = static_cast<size_t>(std::max(0L, std::lround(recipe.duration * sr)));
  if (n == 0) return {};
  // A loop renders a little past its end; that tail is blended into the start so the seam
  // continues the waveform instead of jumping.
  const size_t blend = recipe.loop ? std::min(static_cast<size_t>(kLoopBlendSeconds * sr), n / 4) : 0;
  std::vector<float> out(n + blend, 0.0f);
  for (size_t i = 0; i < recipe.layers.size(); ++i) RenderLayer(recipe.layers[i], i, recipe, sampleRate, out);

  for (size_t i = 0; i < blend; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(blend);
    out[i] = out[i] * w + out[n + i] * (1.0f - w);
  }
  out.resize(n);

  // Peak-normalised: filtered noise and bare tones differ widely in level, so the layers'
  // volumes only weigh them against each other and `gain` alone sets how loud the sound is.
  float peak = 0;
  for (float& s : out) {
    if (!std::isfinite(s)) s = 0;
    peak = std::max(peak, std::fabs(s));
  }
  if (peak > 0) {
    const float k = std::clamp(recipe.gain, 0.0f, 1.0f) * kCeiling / peak;
    for (float& s : out) s *= k;
  }
  if (!recipe.loop) {
    const size_t fade = std::min(static_cast<size_t>(kFadeOutSeconds * sr), n / 4);
    for (size_t k = 0; k < fade; ++k) out[n - 1 - k] *= static_cast<float>(k) / static_cast<float>(fade);
  }
  return out;
}

SoundStats MeasureSound(std::span<const float> samples, int sampleRate) {
  SoundStats st;
  if (sampleRate <= 0) return st;
  double sum = 0;
  size_t peakAt = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = samples[i];
    if (!std::isfinite(s)) { ++st.nonFinite; continue; }
    sum += static_cast<double>(s) * s;
    if (std::fabs(s) > st.peak) { st.peak = std::fabs(s); peakAt = i; }
  }
  st.duration = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
  st.peakTime = static_cast<float>(peakAt) / static_cast<float>(sampleRate);
  st.rms = samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  return st;
}

}  // namespace rb
