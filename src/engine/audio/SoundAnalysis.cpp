/*
 * Measures sample spans without keeping state between calls. OnsetStrength turns changes in
 * loudness into one value per hop; EstimateTempo correlates that curve with itself to find the
 * beat, while DetectOnsets picks its peaks. MeasureSpectrum sends overlapping blocks through Fft,
 * and SeamJump and WindowRmsDb work on the samples directly.
 */
#include "engine/audio/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>

namespace rb::audio {

namespace {

constexpr double kPi = 3.14159265358979323846;

// In-place radix-2 transform: the first loop puts the elements in bit-reversed order, then blocks
// of 2, 4, 8 and so on are merged. The size must be a power of two. With 8 elements, index 1 (001)
// trades places with 4 (100).
void Fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2 * kPi / static_cast<double>(len);
    const std::complex<float> wl(static_cast<float>(std::cos(ang)), static_cast<float>(std::sin(ang)));
    for (size_t i = 0; i < n; i += len) {
      std::complex<float> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<float> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

}  // namespace

std::vector<float> OnsetStrength(std::span<const float> x, int hop) {
  std::vector<float> out;
  const size_t h = hop > 0 ? static_cast<size_t>(hop) : 0;
  const size_t window = 4 * h;  // longer than a period of the lowest notes, so tones do not ripple
  if (h == 0 || x.size() < window * 2) return out;
  // Running sums of the energy, broadband and of the first difference (the highs).
  std::vector<double> all(x.size() + 1, 0.0), high(x.size() + 1, 0.0);
  for (size_t i = 0; i < x.size(); ++i) {
    const double d = i > 0 ? x[i] - x[i - 1] : 0.0;
    all[i + 1] = all[i] + static_cast<double>(x[i]) * x[i];
    high[i + 1] = high[i] + d * d;
  }
  auto level = [&](const std::vector<double>& sum, size_t from) {
    // The small constant puts a floor of -100 dB under digital silence, where the logarithm would
    // be minus infinity.
    return 10.0 * std::log10((sum[from + window] - sum[from]) / static_cast<double>(window) + 1e-10);
  };
  const size_t frames = (x.size() - window) / h + 1;
  // The first four frames stay 0: a frame is compared with the one four hops back, exactly one
  // window earlier, and they have none.
  out.assign(frames, 0.0f);
  // The rise in decibels from the window just before: a struck note jumps, a held one that
  // beats or swells hardly moves.
  for (size_t f = 4; f < frames; ++f) {
    const double a = level(all, f * h) - level(all, (f - 4) * h);
    const double b = level(high, f * h) - level(high, (f - 4) * h);
    out[f] = static_cast<float>(std::max(0.0, a) + std::max(0.0, b));
  }
  return out;
}

float EstimateTempo(std::span<const float> x, int rate, float minBpm, float maxBpm) {
  if (rate <= 0 || !(minBpm > 0) || !(maxBpm > minBpm)) return 0;
  const int hop = std::max(1, rate / 200);  // 5 ms
  std::vector<float> o = OnsetStrength(x, hop);
  if (o.size() < 16) return 0;
  const float mean = std::accumulate(o.begin(), o.end(), 0.0f) / static_cast<float>(o.size());
  for (float& v : o) v -= mean;
  const double fps = static_cast<double>(rate) / hop;
  const size_t lo = static_cast<size_t>(std::floor(60.0 * fps / maxBpm));
  // At 200 frames a second, 60 to 200 beats a minute means lags from 200 down to 60 frames. The
  // cap leaves each candidate lag at least half the curve to compare.
  const size_t hi = std::min(o.size() / 2, static_cast<size_t>(std::ceil(60.0 * fps / minBpm)));
  if (lo < 2 || hi <= lo + 2) return 0;
  // A beat is also heard in what repeats every two beats (a backbeat, a broken kick
  // pattern): each lag is scored with its double, so a beat is not mistaken for half its speed.
  const size_t far = std::min(o.size() - 1, 2 * hi + 2);
  std::vector<double> r(far + 1, 0.0);
  for (size_t lag = lo - 1; lag <= far; ++lag) {
    double s = 0;
    for (size_t t = 0; t + lag < o.size(); ++t) s += static_cast<double>(o[t]) * o[t + lag];
    // Dividing by the number of products keeps long lags, which have fewer, comparable with short
    // ones.
    r[lag] = s / static_cast<double>(o.size() - lag);
  }
  size_t best = 0;
  double bestScore = 0;
  for (size_t lag = lo; lag <= hi; ++lag) {
    const double bpm = 60.0 * fps / static_cast<double>(lag);
    const double octaves = std::log2(bpm / 120.0);
    const double twice = 2 * lag <= far ? r[2 * lag] : 0.0;
    // The weight is 1 at 120, about 0.61 half an octave away and 0.14 a full octave away, at 60 or
    // 240.
    const double score = (r[lag] + 0.5 * std::max(0.0, twice)) * std::exp(-2.0 * octaves * octaves);
    if (r[lag] > r[lag - 1] && r[lag] >= r[lag + 1] && score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  if (best == 0) return 0;
  // A parabola through the peak and its neighbours finds it between whole frames.
  const double a = r[best - 1], b = r[best], c = r[best + 1];
  const double denom = a - 2 * b + c;
  // Neighbours of 4 and 8 around a peak of 10 give 0.5 × (4 - 8) / -8 = 0.25, so a lag of 100
  // becomes 100.25.
  const double shift = denom != 0 ? std::clamp(0.5 * (a - c) / denom, -0.5, 0.5) : 0.0;
  return static_cast<float>(60.0 * fps / (static_cast<double>(best) + shift));
}

std::vector<float> DetectOnsets(std::span<const float> x, int rate) {
  std::vector<float> out;
  if (rate <= 0) return out;
  const int hop = std::max(1, rate / 200);
  const std::vector<float> o = OnsetStrength(x, hop);
  const size_t w = 20;    // 100 ms either side
  const size_t apart = 8;  // 40 ms: one struck note, one onset
  size_t last = 0;
  for (size_t i = 1; i + 1 < o.size(); ++i) {
    if (!(o[i] > o[i - 1] && o[i] >= o[i + 1])) continue;
    const size_t a = i > w ? i - w : 0, b = std::min(o.size(), i + w + 1);
    float local = 0;
    for (size_t k = a; k < b; ++k) local += o[k];
    local /= static_cast<float>(b - a);
    // The fixed limit rejects ripples where the local average is near zero; the relative one
    // rejects minor peaks in busy passages.
    if (o[i] < 6.0f || o[i] < 1.5f * local) continue;  // decibels
    // The distance runs from the last onset kept, so of two close peaks the earlier stays even if
    // the later is stronger.
    if (!out.empty() && i - last < apart) continue;
    out.push_back(static_cast<float>(i * hop) / static_cast<float>(rate));
    last = i;
  }
  return out;
}

SpectrumShares MeasureSpectrum(std::span<const float> x, int rate) {
  SpectrumShares s;
  constexpr size_t kN = 4096;
  if (rate <= 0 || x.size() < kN) return s;
  std::vector<double> power(kN / 2, 0.0);
  std::vector<std::complex<float>> buf(kN);
  // Blocks overlap by half, so samples the Hann window fades out in one block weigh more in the
  // next. A tail too short for a whole block is left out.
  for (size_t start = 0; start + kN <= x.size(); start += kN / 2) {
    for (size_t i = 0; i < kN; ++i) {
      const float hann = 0.5f - 0.5f * static_cast<float>(std::cos(2 * kPi * static_cast<double>(i) / (kN - 1)));
      buf[i] = {x[start + i] * hann, 0.0f};
    }
    Fft(buf);
    for (size_t k = 0; k < kN / 2; ++k) power[k] += std::norm(buf[k]);
  }
  static constexpr double kEdges[] = {150, 500, 2000, 6000};
  double total = 0, weighted = 0;
  // Bin 0 is the constant offset, not a tone, so the sums start at 1. At 48000 Hz a bin is about
  // 11.7 Hz wide.
  for (size_t k = 1; k < kN / 2; ++k) {
    const double hz = static_cast<double>(k) * rate / kN;
    size_t band = 0;
    while (band < 4 && hz >= kEdges[band]) ++band;
    s.bands[band] += static_cast<float>(power[k]);
    total += power[k];
    weighted += power[k] * hz;
  }
  if (total <= 0) return s;
  for (float& b : s.bands) b = static_cast<float>(b / total);
  s.centroidHz = static_cast<float>(weighted / total);
  return s;
}

float SeamJump(std::span<const float> loop) {
  if (loop.size() < 2) return 0;
  std::vector<float> steps(loop.size() - 1);
  for (size_t i = 0; i + 1 < loop.size(); ++i) steps[i] = std::fabs(loop[i + 1] - loop[i]);
  // Of 48000 steps this passes over the 47 largest; with 1000 or fewer it is the largest itself.
  const size_t at = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
  const float typical = steps[at];
  const float seam = std::fabs(loop.front() - loop.back());
  if (typical <= 0) return seam > 0 ? INFINITY : 0.0f;
  return seam / typical;
}

std::vector<float> WindowRmsDb(std::span<const float> x, size_t window) {
  std::vector<float> out;
  if (window == 0) return out;
  for (size_t start = 0; start + window <= x.size(); start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(x[i]) * x[i];
    const double rms = std::sqrt(sum / static_cast<double>(window));
    // An RMS of 0.5 gives about -6 dB. The threshold 1e-6 is itself -120 dB, so the scale meets
    // its floor without a jump.
    out.push_back(rms > 1e-6 ? static_cast<float>(20 * std::log10(rms)) : -120.0f);
  }
  return out;
}

}  // namespace rb::audio
