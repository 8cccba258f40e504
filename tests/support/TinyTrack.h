// A track of one short tone, two beats long: music for tests that synthesizes in a moment.
#pragma once

#include <string>

#include "engine/audio/MusicScore.h"

namespace rb::testmusic {

inline MusicScore TinyTrack(std::string name, std::string role = "fight") {
  MusicScore s;
  s.name = std::move(name);
  s.role = std::move(role);
  s.tempo = 240;
  s.beats = 2;  // half a second
  MusicInstrument in;
  in.name = "tone";
  SoundLayer l;
  l.freqFrom = l.freqTo = 1;
  l.decay = 0.1f;
  in.layers = {l};
  s.instruments = {in};
  s.notes = {{0, 1, 0, 69, 1}};
  return s;
}

}  // namespace rb::testmusic
