/*
 * Turns parsed JSON into instruments, and into a score whose bar patterns have become a flat list
 * of timed notes. ScoreFromJson reads the track's settings, lays its own instruments over the
 * shared ones, gathers the sections, then walks the arrangement and has a PartReader write each
 * part's notes at the running beat. That order matters: step timing needs the metre, and notes
 * store indices into the finished instrument list. A Reader passed down through the calls keeps
 * the first error, and a false or empty result travels straight up to the caller.
 */
#include "engine/audio/MusicScore.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/audio/MusicTheory.h"

namespace rb {

// Exact match by linear search. -1 means absent, so a caller tests the result, or knows the name
// was checked earlier, before using it as an index.
int MusicScore::FindInstrument(std::string_view name) const {
  for (size_t i = 0; i < instruments.size(); ++i) {
    if (instruments[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace music {

namespace {

using nlohmann::json;

constexpr size_t kMaxLayers = 16;
constexpr double kMaxLoopSeconds = 300;  // one rendered loop stays a few tens of megabytes
// Both ends are allowed, and they apply to the note after transposition.
constexpr int kLowestNote = 12, kHighestNote = 120;
constexpr float kPlainVelocity = 0.85f, kAccentVelocity = 1.0f, kSoftVelocity = 0.55f;

// Collects the first problem; every reader stops once one is set.
struct Reader {
  // Both are borrowed from the caller and must outlive the Reader; with a null `warnings` the
  // warnings are dropped.
  std::string& error;
  std::vector<std::string>* warnings;

  // Returns false so that a reader can report and leave in one statement. A later call leaves the
  // first text unchanged.
  bool Fail(std::string text) {
    if (error.empty()) error = std::move(text);
    return false;
  }
  void Warn(std::string text) {
    if (warnings) warnings->push_back(std::move(text));
  }
  // `obj` must already be known to be an object, since key() has no meaning for array elements.
  // The known keys have to grow along with the readers, or a key that is read would still be
  // reported as ignored.
  void UnknownKeys(const json& obj, std::initializer_list<std::string_view> known, std::string_view where) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (it.key().starts_with('_')) continue;  // notes for authors
      if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
        Warn(fmt::format("{}: unknown key '{}' ignored", where, it.key()));
      }
    }
  }
  // An absent key is a success that leaves `out` alone, so whatever it held before the call is the
  // default. Both bounds are allowed values.
  bool Number(const json& obj, const char* key, float& out, double lo, double hi, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(fmt::format("{}: '{}' must be a number", where, key));
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
      return Fail(fmt::format("{}: '{}' is {} but must lie in [{}, {}]", where, key, v, lo, hi));
    }
    out = static_cast<float>(v);
    return true;
  }
  bool Whole(const json& obj, const char* key, int& out, int lo, int hi, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // A number written as 4.0 is stored as floating point and refused here, even though its value
    // is whole.
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
      return Fail(fmt::format("{}: '{}' must be a whole number from {} to {}", where, key, lo, hi));
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
  }
  // Empty text is refused rather than stored, so a caller that starts with an empty string can
  // take empty afterwards to mean the key was absent, as is done for 'key' and 'like'.
  bool Text(const json& obj, const char* key, std::string& out, std::string_view where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return !required || Fail(fmt::format("{}: '{}' is missing", where, key));
    if (!it->is_string() || it->get<std::string>().empty()) {
      return Fail(fmt::format("{}: '{}' must be a non-empty text", where, key));
    }
    out = it->get<std::string>();
    return true;
  }
};

// Splits at white space and drops a lone "|", so "A4 - | C5 ." gives four tokens; a "|" glued to a
// note stays part of that token. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view bar) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < bar.size()) {
    while (i < bar.size() && std::isspace(static_cast<unsigned char>(bar[i]))) ++i;
    size_t j = i;
    while (j < bar.size() && !std::isspace(static_cast<unsigned char>(bar[j]))) ++j;
    if (j > i && bar.substr(i, j - i) != "|") out.push_back(bar.substr(i, j - i));
    i = j;
  }
  return out;
}

// The list of bar texts under `key`; a single text is one bar.
bool BarList(Reader& r, const json& part, const char* key, std::vector<std::string>& out, std::string_view where) {
  // at() throws when the key is absent, so callers make sure with contains() first.
  const json& v = part.at(key);
  if (v.is_string()) {
    out = {v.get<std::string>()};
    return true;
  }
  if (!v.is_array() || v.empty()) return r.Fail(fmt::format("{}: '{}' must be a bar or a non-empty list of bars", where, key));
  for (const json& b : v) {
    if (!b.is_string()) return r.Fail(fmt::format("{}: every bar of '{}' must be a text", where, key));
    out.push_back(b.get<std::string>());
  }
  return true;
}

// Splits a note token's accent mark off.
float TakeVelocity(std::string_view& token) {
  // Only one mark is taken: "C5!" leaves "C5" at 1.0, while "C5!?" leaves "C5!", which NoteNumber
  // then refuses.
  if (token.ends_with('!')) { token.remove_suffix(1); return kAccentVelocity; }
  if (token.ends_with('?')) { token.remove_suffix(1); return kSoftVelocity; }
  return kPlainVelocity;
}

// Without the object the echo keeps its defaults, where zero beats means none. A 'beats' that is
// given must be at least 0.01, and feedback stops at 0.9, so each repeat is quieter than the one
// before.
bool ReadEcho(Reader& r, const json& j, MusicEcho& echo, std::string_view where) {
  auto it = j.find("echo");
  if (it == j.end()) return true;
  if (!it->is_object()) return r.Fail(fmt::format("{}: 'echo' must be an object", where));
  r.UnknownKeys(*it, {"beats", "feedback", "mix"}, fmt::format("{} echo", where));
  return r.Number(*it, "beats", echo.beats, 0.01, 8, where) && r.Number(*it, "feedback", echo.feedback, 0, 0.9, where) &&
         r.Number(*it, "mix", echo.mix, 0, 1, where);
}

bool ReadPump(Reader& r, const json& j, MusicPump& pump, std::string_view where) {
  auto it = j.find("pump");
  if (it == j.end()) return true;
  if (!it->is_object()) return r.Fail(fmt::format("{}: 'pump' must be an object", where));
  r.UnknownKeys(*it, {"by", "depth", "release"}, fmt::format("{} pump", where));
  // Only the text of 'by' is checked here. ScoreFromJson looks the name up once shared and own
  // instruments are merged, since either may name the other.
  return r.Text(*it, "by", pump.by, where, true) && r.Number(*it, "depth", pump.depth, 0, 1, where) &&
         r.Number(*it, "release", pump.release, 0.01, 2, where);
}

std::optional<MusicInstrument> InstrumentFromJson(Reader& r, const json& j, size_t index) {
  // Messages give the position until the name is known, then quote the name.
  std::string where = fmt::format("instrument {}", index);
  if (!j.is_object()) {
    r.Fail(where + ": must be an object");
    return std::nullopt;
  }
  MusicInstrument in;
  if (!r.Text(j, "name", in.name, where, true)) return std::nullopt;
  where = fmt::format("instrument '{}'", in.name);
  r.UnknownKeys(j, {"name", "kind", "volume", "gate", "duration", "echo", "pump", "layers"}, where);
  std::string kind = "tone";
  if (!r.Text(j, "kind", kind, where, false)) return std::nullopt;
  if (kind == "drum") in.kind = MusicInstrument::Kind::Drum;
  else if (kind != "tone") {
    r.Fail(fmt::format("{}: 'kind' must be \"tone\" or \"drum\" (got '{}')", where, kind));
    return std::nullopt;
  }
  const bool drum = in.kind == MusicInstrument::Kind::Drum;
  if (!r.Number(j, "volume", in.volume, 0, 4, where) || !r.Number(j, "gate", in.gate, 0.05, 1, where) ||
      !r.Number(j, "duration", in.duration, 0.01, 10, where) || !ReadEcho(r, j, in.echo, where) ||
      !ReadPump(r, j, in.pump, where)) {
    return std::nullopt;
  }
  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
    r.Fail(fmt::format("{}: 'layers' must be a list of 1 to {} layers", where, kMaxLayers));
    return std::nullopt;
  }
  for (size_t i = 0; i < layers->size(); ++i) {
    SoundLayer layer;
    // Layer problems go into local strings first so that the instrument can be named in front of
    // them. Warnings are passed on even when the layer is then refused.
    std::string layerError;
    std::vector<std::string> layerWarnings;
    // A tone's frequencies are ratios to the note it plays.
    const bool ok = drum ? LayerFromJson((*layers)[i], i, layer, layerError, &layerWarnings)
                         : LayerFromJson((*layers)[i], i, layer, layerError, &layerWarnings, 0.01f, 16.0f);
    for (std::string& w : layerWarnings) r.Warn(where + ": " + w);
    if (!ok) {
      r.Fail(where + ": " + layerError);
      return std::nullopt;
    }
    in.layers.push_back(layer);
  }
  return in;
}

bool ReadKey(Reader& r, const json& j, MusicScore& s) {
  std::string key;
  if (!r.Text(j, "key", key, "track", false)) return false;
  if (key.empty()) return true;  // C major
  const std::vector<std::string_view> words = Tokens(key);
  // NoteNumber wants an octave, so a fixed one is added and then removed by the remainder: "Bb"
  // becomes "Bb4", which is 70, and 70 % 12 is 10. A root with its own octave, such as "A4", turns
  // into "A44" and is refused.
  std::optional<int> root = words.empty() ? std::nullopt : NoteNumber(std::string(words[0]) + "4");
  if (!root || words.size() != 2 || (words[1] != "major" && words[1] != "minor")) {
    return r.Fail(fmt::format("track: 'key' must be a note and \"major\" or \"minor\", e.g. \"A minor\" (got '{}')", key));
  }
  s.keyRoot = *root % 12;
  s.minor = words[1] == "minor";
  return true;
}

// One part of a section, turned into notes from `startBeat` over `bars` bars.
class PartReader {
 public:
  // One object serves one part in one playing of its section, so a note cannot be held across a
  // section boundary.
  PartReader(Reader& r, const MusicScore& s, std::string where) : r_(r), s_(s), where_(std::move(where)) {}

  // Adds to the end of `out`, which may already hold the notes of earlier parts. `instrument` is
  // used as an index without a check; ReadSections has made sure the name exists. On failure some
  // of the part's notes may remain in `out`, and ScoreFromJson discards the whole score.
  bool Read(const json& part, int instrument, int bars, double startBeat, std::vector<MusicNote>& out) {
    const MusicInstrument& in = s_.instruments[instrument];
    instrument_ = instrument;
    startBeat_ = startBeat;
    out_ = &out;
    int transpose = 0;
    if (!r_.Whole(part, "transpose", transpose, -48, 48, where_)) return false;
    if (!r_.Number(part, "velocity", velocity_, 0, 2, where_)) return false;
    transpose_ = transpose;
    const bool hasBars = part.contains("bars"), hasChords = part.contains("chords");
    // Equal flags mean that both or neither are present, and both cases are refused.
    if (hasBars == hasChords) return r_.Fail(where_ + ": a part has either 'bars' or 'chords'");
    if (hasChords) {
      if (in.kind == MusicInstrument::Kind::Drum) return r_.Fail(where_ + ": a drum cannot play chords");
      return ReadChords(part, bars);
    }
    std::vector<std::string> list;
    if (!BarList(r_, part, "bars", list, where_)) return false;
    for (int b = 0; b < bars; ++b) {
      // Wraps round when the part is shorter: two bars in a section of five play as 0, 1, 0, 1, 0.
      // BarList refuses an empty list, so the divisor is never zero.
      const std::string& bar = list[static_cast<size_t>(b) % list.size()];
      const bool ok = in.kind == MusicInstrument::Kind::Drum ? DrumBar(bar, b) : ToneBar(bar, b);
      if (!ok) return false;
    }
    Close();
    return true;
  }

 private:
  int StepsPerBar() const { return s_.beatsPerBar * s_.stepsPerBeat; }
  // Example with 4 beats a bar and 4 steps a beat: bar 1, step 6 of a section starting at beat 16
  // lies at 16 + 4 + 1.5 = 21.5. The cast keeps the fraction that integer division would lose.
  double StepBeat(int bar, int step) const {
    return startBeat_ + bar * s_.beatsPerBar + static_cast<double>(step) / s_.stepsPerBeat;
  }
  // A token's position is its only timing, so a bar must fill its steps exactly: 16 for 4 beats of
  // 4 steps. Messages count bars from 1.
  bool CountSteps(const std::vector<std::string_view>& tokens, int bar) {
    if (static_cast<int>(tokens.size()) == StepsPerBar()) return true;
    return r_.Fail(fmt::format("{}: bar {} has {} steps, not {}", where_, bar + 1, tokens.size(), StepsPerBar()));
  }
  // Adds a note one step long and leaves it open for Hold to lengthen. The part's own velocity
  // scales that of the token.
  bool Start(int midi, float velocity, int bar, int step) {
    midi += transpose_;
    if (midi < kLowestNote || midi > kHighestNote) {
      return r_.Fail(fmt::format("{}: bar {} step {}: note {} is out of range", where_, bar + 1, step + 1, midi));
    }
    // An index rather than a pointer, because a later push_back may move the notes.
    open_.push_back(out_->size());
    out_->push_back({StepBeat(bar, step), 1.0 / s_.stepsPerBeat, instrument_, midi, velocity * velocity_});
    return true;
  }
  // Lengthens the open notes by one step, so "A4 - - ." at 4 steps a beat gives a note of 0.75
  // beats. After a rest nothing is open and the call does nothing.
  void Hold() {
    for (size_t i : open_) (*out_)[i].beats += 1.0 / s_.stepsPerBeat;
  }
  void Close() { open_.clear(); }

  bool ToneBar(const std::string& bar, int b) {
    const std::vector<std::string_view> tokens = Tokens(bar);
    if (!CountSteps(tokens, b)) return false;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
      std::string_view t = tokens[i];
      if (t == "-") { Hold(); continue; }  // a note held over the bar line goes on
      // Any token but "-" ends the sounding note, so a tone part plays one note at a time.
      Close();
      if (t == ".") continue;
      const float velocity = TakeVelocity(t);
      const std::optional<int> midi = NoteNumber(t);
      // Quotes tokens[i], since `t` may have lost its accent mark.
      if (!midi) return r_.Fail(fmt::format("{}: bar {} step {}: '{}' is not a note, '-' or '.'", where_, b + 1, i + 1, tokens[i]));
      if (!Start(*midi, velocity, b, i)) return false;
    }
    return true;
  }

  bool DrumBar(const std::string& bar, int b) {
    const std::vector<std::string_view> tokens = Tokens(bar);
    if (!CountSteps(tokens, b)) return false;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
      const std::string_view t = tokens[i];
      // Stays 0 for "." and "-", which is how a step without a hit is recognised below. A ghost
      // comes to 0.55 * 0.8 = 0.44.
      float v = 0;
      if (t == "X") v = kAccentVelocity;
      else if (t == "x") v = kPlainVelocity;
      else if (t == "o") v = kSoftVelocity * 0.8f;
      else if (t != "." && t != "-") return r_.Fail(fmt::format("{}: bar {} step {}: '{}' is not X, x, o or '.'", where_, b + 1, i + 1, t));
      // Taking off the transposition that Start adds makes every hit note 69, so the range check
      // cannot refuse a drum however far its part is transposed.
      if (v > 0 && !Start(69 - transpose_, v, b, i)) return false;
      // Closed at once, so a hit stays one step long and "-" acts as a rest here.
      Close();
    }
    return true;
  }

  // Chords and rhythm are two lists that repeat independently, so a one-bar rhythm can run under
  // several bars of chords. Each bar's chords are voiced first, then its rhythm tokens pick from
  // them by step.
  bool ReadChords(const json& part, int bars) {
    std::vector<std::string> chordBars, rhythm;
    if (!BarList(r_, part, "chords", chordBars, where_)) return false;
    if (!part.contains("rhythm")) return r_.Fail(where_ + ": a chord part needs a 'rhythm'");
    if (!BarList(r_, part, "rhythm", rhythm, where_)) return false;
    std::string center = "C4";
    if (!r_.Text(part, "center", center, where_, false)) return false;
    const std::optional<int> middle = NoteNumber(center);
    if (!middle) return r_.Fail(fmt::format("{}: 'center' must be a note (got '{}')", where_, center));
    for (int b = 0; b < bars; ++b) {
      const std::vector<std::string_view> symbols = Tokens(chordBars[static_cast<size_t>(b) % chordBars.size()]);
      // 16 steps can take 1, 2, 4, 8 or 16 chords; 3 are refused. This also rules out more chords
      // than steps, so `share` below is at least 1.
      if (symbols.empty() || StepsPerBar() % static_cast<int>(symbols.size()) != 0) {
        return r_.Fail(fmt::format("{}: bar {} must split into equal shares of chords", where_, b + 1));
      }
      std::vector<std::vector<int>> voiced;
      for (std::string_view sym : symbols) {
        const std::vector<int> pcs = ChordPitchClasses(sym);
        if (pcs.empty()) return r_.Fail(fmt::format("{}: bar {}: '{}' is not a chord", where_, b + 1, sym));
        voiced.push_back(Voice(pcs, *middle));
      }
      const std::vector<std::string_view> tokens = Tokens(rhythm[static_cast<size_t>(b) % rhythm.size()]);
      if (!CountSteps(tokens, b)) return false;
      const int share = StepsPerBar() / static_cast<int>(symbols.size());
      for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        std::string_view t = tokens[i];
        // A held chord keeps its notes even when the step lies in the next chord's share; the
        // change is heard only at a new strike.
        if (t == "-") { Hold(); continue; }
        Close();
        if (t == ".") continue;
        // With two chords in 16 steps a share is 8, so steps 0 to 7 use voiced[0] and steps 8 to
        // 15 use voiced[1].
        const std::vector<int>& chord = voiced[static_cast<size_t>(i / share)];
        const float velocity = TakeVelocity(t);
        if (t == "x") {
          for (int m : chord) {
            if (!Start(m, velocity, b, i)) return false;
          }
        } else if (t.size() == 1 && std::isdigit(static_cast<unsigned char>(t[0]))) {
          const size_t d = static_cast<size_t>(t[0] - '0');
          // Counts up the voiced notes from 0 and carries into higher octaves. C major around C4
          // is voiced as 55, 60, 64, so digit 1 plays 60 and digit 4 plays chord[1] + 12 = 72.
          if (!Start(chord[d % chord.size()] + 12 * static_cast<int>(d / chord.size()), velocity, b, i)) return false;
        } else {
          return r_.Fail(fmt::format("{}: bar {} step {}: '{}' is not x, a digit, '-' or '.'", where_, b + 1, i + 1, tokens[i]));
        }
      }
    }
    Close();
    return true;
  }

  // Close position around the centre note: each chord tone at its nearest pitch to the
  // centre, lowest first, so that chords following each other move little.
  static std::vector<int> Voice(const std::vector<int>& pcs, int center) {
    std::vector<int> out;
    for (int pc : pcs) {
      // The added 12 keeps the remainder from going negative when `pc` is above the centre. For
      // centre 60 and pitch class 4 the distance down is 8, giving 52; that is more than 6, so the
      // note moves up to 64. Results lie between 6 below and 5 above the centre.
      int m = center - ((center - pc) % 12 + 12) % 12;  // at or below the centre
      if (center - m > 6) m += 12;
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  Reader& r_;
  const MusicScore& s_;
  std::string where_;
  // Set by Read before any note is started; the vector belongs to the caller.
  std::vector<MusicNote>* out_ = nullptr;
  // Positions in *out_ of the notes still sounding; a struck chord has several.
  std::vector<size_t> open_;
  int instrument_ = 0;
  int transpose_ = 0;
  float velocity_ = 1;
  double startBeat_ = 0;
};

// The parts point into the parsed JSON, which must stay alive and unchanged while the definitions
// are in use.
struct SectionDef {
  std::string name;
  int bars = 0;
  std::vector<const json*> parts;  // its own and those taken from the section it is like
};

// A section can build only on earlier ones, which rules out circles. `s` must already hold the
// merged instruments, as part names are checked against it.
bool ReadSections(Reader& r, const json& j, const MusicScore& s, std::vector<SectionDef>& defs) {
  auto it = j.find("sections");
  if (it == j.end() || !it->is_array() || it->empty()) return r.Fail("track: 'sections' must be a non-empty list");
  for (size_t i = 0; i < it->size(); ++i) {
    const json& sec = (*it)[i];
    std::string where = fmt::format("section {}", i);
    if (!sec.is_object()) return r.Fail(where + ": must be an object");
    SectionDef d;
    if (!r.Text(sec, "name", d.name, where, true)) return false;
    where = fmt::format("section '{}'", d.name);
    r.UnknownKeys(sec, {"name", "bars", "like", "drop", "parts"}, where);
    for (const SectionDef& o : defs) {
      if (o.name == d.name) return r.Fail(where + ": the name is used twice");
    }
    std::string like;
    if (!r.Text(sec, "like", like, where, false)) return false;
    // Points into `defs`, so it is valid only until the push_back at the end of this pass.
    const SectionDef* base = nullptr;
    if (!like.empty()) {
      for (const SectionDef& o : defs) {
        if (o.name == like) base = &o;
      }
      if (!base) return r.Fail(fmt::format("{}: 'like' names '{}', which is not an earlier section", where, like));
      d.bars = base->bars;
    }
    if (!r.Whole(sec, "bars", d.bars, 1, 256, where)) return false;
    // Whole accepts nothing below 1, so 0 can only mean that neither the section nor its base gave
    // a length.
    if (d.bars == 0) return r.Fail(where + ": 'bars' is missing");
    std::vector<std::string> dropped;
    if (auto drop = sec.find("drop"); drop != sec.end()) {
      if (!drop->is_array()) return r.Fail(where + ": 'drop' must be a list of instrument names");
      for (const json& n : *drop) {
        if (!n.is_string()) return r.Fail(where + ": 'drop' must be a list of instrument names");
        dropped.push_back(n.get<std::string>());
      }
    }
    std::vector<const json*> own;
    if (auto parts = sec.find("parts"); parts != sec.end()) {
      if (!parts->is_array()) return r.Fail(where + ": 'parts' must be a list");
      for (const json& p : *parts) {
        if (!p.is_object() || !p.contains("instrument") || !p["instrument"].is_string()) {
          return r.Fail(where + ": every part must be an object naming its 'instrument'");
        }
        const std::string name = p["instrument"].get<std::string>();
        if (s.FindInstrument(name) < 0) return r.Fail(fmt::format("{}: no instrument '{}'", where, name));
        own.push_back(&p);
        dropped.push_back(name);  // a part of its own replaces the base's parts of that instrument
      }
    }
    if (base) {
      // A base with kick, bass and lead, taken with lead dropped and a bass part of its own, gives
      // the base's kick followed by the new bass. Matching is by instrument, so several base parts
      // for one instrument go together.
      for (const json* p : base->parts) {
        const std::string name = (*p)["instrument"].get<std::string>();
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) d.parts.push_back(p);
      }
    }
    d.parts.insert(d.parts.end(), own.begin(), own.end());
    if (d.parts.empty()) r.Warn(where + ": plays nothing");
    defs.push_back(std::move(d));
  }
  return true;
}

}  // namespace

std::optional<std::vector<MusicInstrument>> InstrumentsFromJson(const json& j, std::string& error,
                                                                std::vector<std::string>* warnings) {
  error.clear();
  Reader r{error, warnings};
  auto list = j.is_object() ? j.find("instruments") : j.end();
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    r.Fail("'instruments' must be a list");
    return std::nullopt;
  }
  std::vector<MusicInstrument> out;
  for (size_t i = 0; i < list->size(); ++i) {
    std::optional<MusicInstrument> in = InstrumentFromJson(r, (*list)[i], i);
    if (!in) return std::nullopt;
    // Names must be unique within one list, because FindInstrument would only ever reach the first
    // of two.
    for (const MusicInstrument& o : out) {
      if (o.name == in->name) {
        r.Fail(fmt::format("instrument '{}' is defined twice", in->name));
        return std::nullopt;
      }
    }
    out.push_back(std::move(*in));
  }
  return out;
}

std::optional<MusicScore> ScoreFromJson(const json& j, const std::vector<MusicInstrument>& shared, std::string& error,
                                        std::vector<std::string>* warnings) {
  error.clear();
  Reader r{error, warnings};
  if (!j.is_object()) {
    r.Fail("a track must be an object");
    return std::nullopt;
  }
  MusicScore s;
  if (!r.Text(j, "name", s.name, "track", true)) return std::nullopt;
  r.UnknownKeys(j, {"name", "role", "tempo", "key", "beatsPerBar", "stepsPerBeat", "gain", "instruments", "sections",
                    "arrangement"},
                "track");
  // Number treats an absent key as success, so without this test a track lacking a tempo would run
  // at the default 120.
  if (!j.contains("tempo")) {
    r.Fail("track: 'tempo' is missing");
    return std::nullopt;
  }
  if (!r.Text(j, "role", s.role, "track", false) || !r.Number(j, "tempo", s.tempo, 40, 240, "track") ||
      !r.Whole(j, "beatsPerBar", s.beatsPerBar, 1, 12, "track") || !r.Whole(j, "stepsPerBeat", s.stepsPerBeat, 1, 8, "track") ||
      !r.Number(j, "gain", s.gain, 0.01, 1, "track") || !ReadKey(r, j, s)) {
    return std::nullopt;
  }

  s.instruments = shared;
  if (j.contains("instruments")) {
    // A string of its own lets the message be prefixed before it is reported; InstrumentsFromJson
    // also clears the string it is given.
    std::string ownError;
    auto own = InstrumentsFromJson(j, ownError, warnings);
    if (!own) {
      r.Fail("track: " + ownError);
      return std::nullopt;
    }
    for (MusicInstrument& in : *own) {
      // Replacing in place leaves the other instruments where they are; new names go to the end.
      if (int at = s.FindInstrument(in.name); at >= 0) s.instruments[at] = std::move(in);
      else s.instruments.push_back(std::move(in));
    }
  }
  // The list is final from here on, since the notes written below refer to it by index.
  for (const MusicInstrument& in : s.instruments) {
    if (!in.pump.by.empty() && s.FindInstrument(in.pump.by) < 0) {
      r.Fail(fmt::format("instrument '{}' pumps under '{}', which the track does not have", in.name, in.pump.by));
      return std::nullopt;
    }
  }

  std::vector<SectionDef> defs;
  if (!ReadSections(r, j, s, defs)) return std::nullopt;
  std::vector<std::string> order;
  if (auto arr = j.find("arrangement"); arr != j.end()) {
    if (!arr->is_array() || arr->empty()) {
      r.Fail("track: 'arrangement' must be a non-empty list of section names");
      return std::nullopt;
    }
    for (const json& n : *arr) {
      if (!n.is_string()) {
        r.Fail("track: 'arrangement' must be a non-empty list of section names");
        return std::nullopt;
      }
      order.push_back(n.get<std::string>());
    }
  } else {
    // Without an arrangement each section plays once, in the order written.
    for (const SectionDef& d : defs) order.push_back(d.name);
  }

  for (const std::string& name : order) {
    auto d = std::find_if(defs.begin(), defs.end(), [&](const SectionDef& x) { return x.name == name; });
    if (d == defs.end()) {
      r.Fail(fmt::format("track: the arrangement names '{}', which is not a section", name));
      return std::nullopt;
    }
    // s.beats is the write position as well as the final length: after a first section of 4 bars
    // of 4 beats, the next one starts at 16. A section named twice is expanded twice, each time at
    // its own beat.
    s.sections.push_back({d->name, s.beats, d->bars});
    for (size_t p = 0; p < d->parts.size(); ++p) {
      const json& part = *d->parts[p];
      const std::string instrument = part["instrument"].get<std::string>();
      PartReader reader(r, s, fmt::format("section '{}' part '{}'", d->name, instrument));
      if (!reader.Read(part, s.FindInstrument(instrument), d->bars, s.beats, s.notes)) return std::nullopt;
    }
    s.beats += static_cast<double>(d->bars) * s.beatsPerBar;
  }
  // The length is known only once the arrangement is laid out. At 120 beats a minute and 4 beats a
  // bar, a bar lasts 2 s, so 150 bars just pass.
  if (s.Seconds() > kMaxLoopSeconds) {
    r.Fail(fmt::format("track: the loop lasts {:.0f} s; at most {:.0f} s are allowed", s.Seconds(), kMaxLoopSeconds));
    return std::nullopt;
  }
  // Parts were written one after another, so their notes still have to be interleaved. Sorting
  // while a part is being read would break the positions in open_. The stable sort keeps notes on
  // the same beat in the order of their parts.
  std::stable_sort(s.notes.begin(), s.notes.end(), [](const MusicNote& a, const MusicNote& b) { return a.beat < b.beat; });
  return s;
}

}  // namespace music
}  // namespace rb
