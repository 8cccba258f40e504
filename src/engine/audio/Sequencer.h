// Plays a MusicScore into samples: every note is synthesized from its instrument's layers
// (each distinct note once, then mixed in wherever it sounds), instruments with an echo or a
// pump get them, and the mix is normalised to the score's peak.
//
// A loop is rendered as a cycle: whatever sounds past its end (a note's release, the echo's
// repeats, the pump's swell) continues at its start, so played over and over it is exactly a
// performance that never stops, and the wrap is as smooth as any other point of the music.
// Deterministic: the same score and rate give the same samples on any machine.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "engine/audio/MusicScore.h"

namespace rb::music {

struct RenderOptions {
  // 0: the seamless loop (LoopSamples long). N > 0: a straight performance of the loop N times
  // in a row from silence, cut at its end (to check the loop against).
  int laps = 0;
  bool normalize = true;  // peak to the score's gain; false leaves the raw mix
  int instrument = -1;    // only this instrument (to look at one part); -1 all
  // Checked between instruments and notes; rendering stops early (and returns nothing) once set.
  const std::atomic<bool>* cancel = nullptr;
};

// The sample at which a beat of the loop starts: round(beat × 60 / tempo × rate).
size_t BeatSample(const MusicScore& score, double beat, int sampleRate);
// Samples in one loop.
size_t LoopSamples(const MusicScore& score, int sampleRate);

// Mono samples; empty for a rate below 1000 Hz (logged), an empty score or a cancelled render.
std::vector<float> Render(const MusicScore& score, int sampleRate, const RenderOptions& options = {});

}  // namespace rb::music
