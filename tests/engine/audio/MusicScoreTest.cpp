// Reading music from note patterns: note names and chords, bars turned into notes, sections
// built on one another, the arrangement, and the authoring mistakes that refuse a track.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/MusicScore.h"

namespace rb {
namespace {

using nlohmann::json;

// Supplies the instruments that the scores in these tests are written for, in a fixed order: kick,
// lead, pad, with indexes 0, 1 and 2. The tests feed JSON text through this kit into a score and
// then compare its notes, whose beats are counted from the start of the track. The pad names the
// kick as its pump, so the kick has to be in the kit. A failure is recorded and an empty kit
// returned, because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
std::vector<MusicInstrument> Kit() {
  std::string error;
  auto kit = music::InstrumentsFromJson(json::parse(R"({"instruments": [
    {"name": "kick", "kind": "drum", "duration": 0.2, "layers": [{"wave": "sine", "freq": [150, 50], "decay": 0.15}]},
    {"name": "lead", "layers": [{"wave": "square", "freq": 1, "decay": 0.1, "sustain": 0.5}]},
    {"name": "pad", "pump": {"by": "kick", "depth": 0.5}, "layers": [{"wave": "saw", "freq": 0.5}]}
  ]})"),
                                        error);
  EXPECT_TRUE(kit) << error;
  return kit ? *kit : std::vector<MusicInstrument>{};
}

// For scores expected to be good. On a refusal it records the error and returns an empty score, so
// the caller's own checks fail without reading an empty optional.
MusicScore Read(const std::string& text) {
  std::string error;
  auto s = music::ScoreFromJson(json::parse(text), Kit(), error);
  EXPECT_TRUE(s) << error;
  return s ? *s : MusicScore{};
}

// A note holds an index into the score's instruments, so the name is looked up through it. The
// score's order is kept, which lets tests address notes by position.
std::vector<MusicNote> NotesOf(const MusicScore& s, std::string_view instrument) {
  std::vector<MusicNote> out;
  for (const MusicNote& n : s.notes) {
    if (s.instruments[n.instrument].name == instrument) out.push_back(n);
  }
  return out;
}

TEST(MusicScore, NoteNamesAndChordSymbols) {
  struct Note {
    const char* name;
    int midi;  // -1: not a note
  };
  // The number is 12 * (octave + 1) plus the pitch class: A4 is 60 + 9 = 69 and Bb3 is 48 + 10 =
  // 58. Letters must be capitals, the octave cannot be left out, and 10 is refused as an octave.
  for (Note c : {Note{"A4", 69}, Note{"C4", 60}, Note{"C#5", 73}, Note{"Bb3", 58}, Note{"C-1", 0}, Note{"B9", 131},
                 Note{"H4", -1}, Note{"c4", -1}, Note{"C10", -1}, Note{"C#", -1}, Note{"", -1}, Note{"A4!", -1}}) {
    const auto m = music::NoteNumber(c.name);
    EXPECT_EQ(m ? *m : -1, c.midi) << c.name;
  }
  EXPECT_NEAR(music::NoteHz(69), 440.0, 1e-9);
  EXPECT_NEAR(music::NoteHz(57), 220.0, 1e-9);

  struct Chord {
    const char* symbol;
    std::vector<int> pcs;
  };
  // Pitch classes come root first and wrap at 12: G7 is 7, 11, 14 and 17, giving 7, 11, 2, 5. An
  // unknown symbol gives an empty list.
  for (const Chord& c : {Chord{"C", {0, 4, 7}}, Chord{"Am", {9, 0, 4}}, Chord{"G7", {7, 11, 2, 5}},
                         Chord{"F#m", {6, 9, 1}}, Chord{"Bb", {10, 2, 5}}, Chord{"Dsus4", {2, 7, 9}},
                         Chord{"E5", {4, 11}}, Chord{"X", {}}, Chord{"Cfoo", {}}, Chord{"", {}}}) {
    EXPECT_EQ(music::ChordPitchClasses(c.symbol), c.pcs) << c.symbol;
  }
}

// A step is a quarter of a beat here. A dash holds the note before it, a dot is a rest, and the
// bar sign inside a pattern groups steps without being one. \"!\" raises the velocity to 1 and
// \"?\" lowers it to 0.55, from 0.85 for a plain note.
TEST(MusicScore, BarsBecomeNotesOnTheGridOfSteps) {
  // Two beats a bar of four steps: eight steps a bar.
  const MusicScore s = Read(R"({"name": "t", "tempo": 120, "beatsPerBar": 2, "key": "A minor", "sections": [
    {"name": "A", "bars": 2, "parts": [
      {"instrument": "lead", "bars": ["A4 - - . | C5! . E5? -", "- - . . G#4 . . ."]},
      {"instrument": "kick", "bars": "X . x . o . . ."}
    ]}]})");
  EXPECT_EQ(s.tempo, 120);
  EXPECT_EQ(s.keyRoot, 9);
  EXPECT_TRUE(s.minor);
  EXPECT_DOUBLE_EQ(s.beats, 4);
  EXPECT_DOUBLE_EQ(s.Seconds(), 2);

  const std::vector<MusicNote> lead = NotesOf(s, "lead");
  ASSERT_EQ(lead.size(), 4u);
  struct Want {
    double beat, beats;
    int midi;
    float velocity;
  };
  // E5 starts on step 6, beat 1.5, and is held for one more step in its bar and two in the next:
  // four steps, or 1 beat. G#4 is step 4 of the second bar, 12 steps in, so beat 3.
  const Want want[] = {{0, 0.75, 69, 0.85f}, {1.0, 0.25, 72, 1.0f}, {1.5, 1.0, 76, 0.55f}, {3.0, 0.25, 68, 0.85f}};
  for (size_t i = 0; i < lead.size(); ++i) {
    EXPECT_DOUBLE_EQ(lead[i].beat, want[i].beat) << i;
    EXPECT_DOUBLE_EQ(lead[i].beats, want[i].beats) << i << ": E5 is held over the bar line";
    EXPECT_EQ(lead[i].midi, want[i].midi) << i;
    EXPECT_FLOAT_EQ(lead[i].velocity, want[i].velocity) << i;
  }
  // A one-bar drum part repeats to fill its section.
  const std::vector<MusicNote> kick = NotesOf(s, "kick");
  // Three hits in the pattern, played in both bars, make six. The fourth opens the second bar at
  // beat 2.
  ASSERT_EQ(kick.size(), 6u);
  EXPECT_DOUBLE_EQ(kick[3].beat, 2.0);
  EXPECT_GT(kick[0].velocity, kick[1].velocity);
  EXPECT_GT(kick[1].velocity, kick[2].velocity);
  // Notes of all parts are merged in order of their beats, not listed part by part.
  for (size_t i = 1; i < s.notes.size(); ++i) EXPECT_LE(s.notes[i - 1].beat, s.notes[i].beat);
}

// Two chords share a bar of four steps, so each lasts two. In the rhythm, x strikes the whole
// chord, while a digit picks a single tone of it, counted from the lowest.
TEST(MusicScore, ChordsAreVoicedAroundTheirCentreAndArpeggiatedByDigits) {
  const MusicScore s = Read(R"({"name": "t", "tempo": 100, "beatsPerBar": 2, "stepsPerBeat": 2, "sections": [
    {"name": "A", "bars": 1, "parts": [
      {"instrument": "lead", "chords": "C G", "center": "E4", "rhythm": "x - 0 3"}
    ]}]})");
  const std::vector<MusicNote> n = NotesOf(s, "lead");
  ASSERT_EQ(n.size(), 5u);
  // C near E4: C4 E4 G4, struck together and held two steps.
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(n[i].beat, 0);
    EXPECT_DOUBLE_EQ(n[i].beats, 1.0);
  }
  // Notes struck together share a beat, so their order among themselves is not relied on.
  std::vector<int> c{n[0].midi, n[1].midi, n[2].midi};
  std::sort(c.begin(), c.end());
  EXPECT_EQ(c, (std::vector<int>{60, 64, 67}));
  // G near E4 is B3 D4 G4: digit 0 the lowest, 3 the lowest an octave up.
  EXPECT_EQ(n[3].midi, 59);
  // A three-note chord has digits 0 to 2, so 3 wraps to the lowest tone plus an octave: 59 + 12 =
  // 71.
  EXPECT_EQ(n[4].midi, 71);
  EXPECT_DOUBLE_EQ(n[4].beat, 1.5);
}

// A section with \"like\" starts from the bars and parts of an earlier one. A part for the same
// instrument replaces the inherited one, and \"drop\" removes parts.
TEST(MusicScore, SectionsBuildOnEachOtherAndTheArrangementOrdersThem) {
  const MusicScore s = Read(R"({"name": "t", "tempo": 120, "sections": [
    {"name": "verse", "bars": 1, "parts": [
      {"instrument": "kick", "bars": "x . . . x . . . x . . . x . . ."},
      {"instrument": "lead", "bars": "A4 - - - - - - - - - - - - - - -"}]},
    {"name": "chorus", "like": "verse", "parts": [
      {"instrument": "lead", "bars": "E5 - - - - - - - - - - - - - - -", "transpose": 12}]},
    {"name": "break", "like": "verse", "drop": ["kick"]}
  ], "arrangement": ["verse", "chorus", "verse", "break"]})");
  ASSERT_EQ(s.sections.size(), 4u);
  EXPECT_EQ(s.sections[1].name, "chorus");
  // Sections are listed as arranged, so the verse appears twice and the break is fourth, after
  // three bars of four beats.
  EXPECT_DOUBLE_EQ(s.sections[3].beat, 12);
  EXPECT_DOUBLE_EQ(s.beats, 16);
  const std::vector<MusicNote> lead = NotesOf(s, "lead");
  ASSERT_EQ(lead.size(), 4u);
  // E5 is 76, and the transposition by 12 makes it 88.
  EXPECT_EQ(lead[1].midi, 88) << "the chorus replaces the lead and transposes it";
  EXPECT_EQ(lead[2].midi, 69);
  // Four hits in each of the three bars that keep the kick.
  EXPECT_EQ(NotesOf(s, "kick").size(), 12u) << "the break drops the kick";
  // An instrument that plays no note still keeps its place in the kit, so indexes do not shift.
  EXPECT_EQ(s.FindInstrument("pad"), 2);
}

// The key is given as a pitch class, 9 for A, and notes are compared without their octave. In
// minor both forms of the 6th and 7th belong, so 77 and 78 pass, as do 79 and 80.
TEST(MusicScore, KeysTellTheNotesThatBelong) {
  // A minor (with its raised 6th and 7th) and C major.
  for (int m : {69, 71, 72, 74, 76, 77, 79, 78, 80}) EXPECT_TRUE(music::InKey(9, true, m)) << m;
  for (int m : {70, 73, 75}) EXPECT_FALSE(music::InKey(9, true, m)) << m;
  for (int m : {60, 62, 64, 65, 67, 69, 71, 48}) EXPECT_TRUE(music::InKey(0, false, m)) << m;
  for (int m : {61, 63, 66, 68, 70}) EXPECT_FALSE(music::InKey(0, false, m)) << m;
}

// A refused track returns nothing and puts the reason in the error text. The cases look for a
// fragment of it, so the wording around the fragment may change.
TEST(MusicScore, AuthoringMistakesRefuseTheTrackWithTheReason) {
  const std::string ok = R"("name": "t", "tempo": 120)";
  struct Case {
    std::string body;
    const char* reason;
  };
  // Some limits apply after a calculation: C9 is 120, and transposed by 24 it leaves the range.
  // Three chords cannot split 16 steps evenly. 200 bars of four beats at 120 beats a minute
  // already last 400 s, above the 300 s allowed.
  const Case cases[] = {
      {R"("name": "t", "sections": [{"name": "A", "bars": 1}])", "'tempo' is missing"},
      {R"("name": "t", "tempo": 500, "sections": [{"name": "A", "bars": 1}])", "'tempo' is 500"},
      {ok + R"(, "key": "A dorian", "sections": [{"name": "A", "bars": 1}])", "'key'"},
      {ok + R"(, "sections": [])", "'sections'"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "tuba", "bars": "x"}]}])", "no instrument 'tuba'"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "kick", "bars": "x . x"}]}])", "bar 1 has 3 steps, not 16"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "lead", "bars": "A4 - - - Q4 - - - - - - - - - - -"}]}])", "'Q4' is not a note"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "kick", "bars": "x . . . A4 . . . . . . . . . . ."}]}])", "'A4' is not X, x, o"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "lead", "bars": "C9 - - - - - - - - - - - - - - -", "transpose": 24}]}])", "out of range"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "lead", "chords": "Cxyz", "rhythm": "x - - - - - - - - - - - - - - -"}]}])", "'Cxyz' is not a chord"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1, "parts": [{"instrument": "lead", "chords": "C G Am", "rhythm": "x - - - - - - - - - - - - - - -"}]}])", "equal shares"},
      {ok + R"(, "sections": [{"name": "A", "like": "B", "bars": 1}, {"name": "B", "bars": 1}])", "not an earlier section"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1}, {"name": "A", "bars": 1}])", "used twice"},
      {ok + R"(, "sections": [{"name": "A", "bars": 1}], "arrangement": ["A", "B"])", "names 'B'"},
      {ok + R"(, "instruments": [{"name": "hum", "pump": {"by": "snare"}, "layers": [{"wave": "sine"}]}], "sections": [{"name": "A", "bars": 1}])", "pumps under 'snare'"},
      {ok + R"(, "instruments": [{"name": "hum", "layers": [{"wave": "sine", "freq": 40}]}], "sections": [{"name": "A", "bars": 1}])", "'freq' value 40"},
      {ok + R"(, "sections": [{"name": "A", "bars": 200}, {"name": "B", "like": "A"}])", "at most 300 s"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(music::ScoreFromJson(json::parse("{" + c.body + "}"), Kit(), error)) << c.body;
    // The reason is checked as well, since a case refused for some other mistake would otherwise
    // pass.
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error << "\nfor: " << c.body;
  }
  std::vector<std::string> warnings;
  std::string error;
  // An unknown key and a section without parts are reported as warnings through the optional last
  // argument, and the track is still read.
  EXPECT_TRUE(music::ScoreFromJson(json::parse("{" + ok + R"(, "tmepo": 3, "sections": [{"name": "A", "bars": 1}]})"), Kit(),
                                   error, &warnings));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'tmepo'"), std::string::npos);
  EXPECT_NE(warnings[1].find("plays nothing"), std::string::npos);
}

}  // namespace
}  // namespace rb
