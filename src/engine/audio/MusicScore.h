// A piece of music written as note patterns instead of a recording: tempo, key, a set of
// instruments (synthesizer layers, as in SoundRecipe) and sections of bars played in the
// order of an arrangement. The whole arrangement is one loop. Authored as JSON in
// content/music/, one track a file, sharing the instruments of content/music/instruments.json
// so that every track sounds of one family. A bar is a line of steps separated by spaces
// ("|" may group them for the eye):
//   tones    "A4 - - . C5! - E5? -"  a note name starts a note, "-" holds it, "." rests;
//            "!" accents a note, "?" plays it softly
//   drums    "X . x . o . x ."       X accent, x hit, o ghost, "." nothing
//   chords   a chord symbol per share of the bar ("Am F" is half a bar each) played with a
//            rhythm bar: "x" strikes the whole chord, a digit one chord tone (counting up from
//            the lowest, past the last into the next octave), "-" holds, "." rests
// A part with fewer bars than its section repeats them to fill it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/MusicTheory.h"
#include "engine/audio/SoundRecipe.h"

namespace rb {

// A delay line fed back into itself: the lead's echo. Times in beats, so it follows the tempo.
struct MusicEcho {
  float beats = 0;     // 0: no echo
  float feedback = 0;  // 0..0.9: how much of each repeat comes back
  float mix = 0;       // 0..1: level of the repeats against the dry sound
};

// The instrument's level dips after each hit of another instrument and swells back
// (the pumping of a driving track, under the kick drum).
struct MusicPump {
  std::string by;      // the instrument whose hits push it down; empty: none
  float depth = 0;     // 0..1: how far the level falls at the hit
  float release = 0.2f;  // seconds to come back (most of the way)
};

struct MusicInstrument {
  enum class Kind : uint8_t { Tone, Drum };
  std::string name;
  Kind kind = Kind::Tone;
  // Tone: every layer's frequency is a ratio to the note's (1 = the note, 0.5 an octave
  // below); a layer without its own length is released when the note ends. Drum: the layers
  // as they stand, `duration` seconds long, the same for every hit.
  std::vector<SoundLayer> layers;
  float duration = 0.3f;  // drums only
  float volume = 1.0f;    // level in the mix
  float gate = 0.9f;      // tones: share of the written length held before the release
  MusicEcho echo;
  MusicPump pump;
};

struct MusicNote {
  double beat = 0;     // from the start of the loop
  double beats = 0;    // written length
  int instrument = 0;  // index into MusicScore::instruments
  int midi = 69;       // tones: 69 is A4 (440 Hz); drums ignore it
  float velocity = 1;  // 0..1, linear amplitude
};

struct MusicSection {
  std::string name;
  double beat = 0;  // where it starts in the loop
  int bars = 0;
};

struct MusicScore {
  std::string name;
  std::string role;  // what the game plays it for ("menu", "fight"); free text to the engine
  float tempo = 120;  // beats a minute
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  int keyRoot = 0;     // pitch class 0..11 (0 = C)
  bool minor = false;  // the key's mode
  float gain = 0.89f;  // peak of the rendered loop, 0..1 (0.89 is about -1 dBFS)
  std::vector<MusicInstrument> instruments;
  std::vector<MusicSection> sections;  // in the order played
  std::vector<MusicNote> notes;        // sorted by beat
  double beats = 0;                    // length of the loop

  double SecondsPerBeat() const { return 60.0 / tempo; }
  double Seconds() const { return beats * SecondsPerBeat(); }
  int FindInstrument(std::string_view name) const;
};

namespace music {

// The instruments of a JSON object {"instruments": [...]}; bad ones are reported in `error`
// (the first problem) and the set is refused.
std::optional<std::vector<MusicInstrument>> InstrumentsFromJson(const nlohmann::json& j, std::string& error,
                                                                std::vector<std::string>* warnings = nullptr);

// A track from JSON. `shared` are the instruments every track may use; a track may add its
// own under "instruments" (a name it shares replaces the shared one for this track). Any
// problem refuses the track with `error` set; unknown keys are only reported in `warnings`.
std::optional<MusicScore> ScoreFromJson(const nlohmann::json& j, const std::vector<MusicInstrument>& shared,
                                        std::string& error, std::vector<std::string>* warnings = nullptr);

}  // namespace music
}  // namespace rb
