/*
 * Works out pitches by arithmetic on semitone numbers, where C of octave -1 is 0 and a pitch class
 * is the number modulo 12. Chord symbols borrow the note reader for their root, and nothing is
 * kept between calls beyond constant tables.
 */
#include "engine/audio/MusicTheory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

namespace rb::music {

std::optional<int> NoteNumber(std::string_view name) {
  static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  // Comparing with the upper-cased letter refuses lower case, so "a4" is not a note.
  if (letter < 'A' || letter > 'G' || name[0] != letter) return std::nullopt;
  int pc = kNatural[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') { ++pc; ++i; }
  else if (name[i] == 'b') { --pc; ++i; }
  const std::string_view octave = name.substr(i);
  int oct = 0;
  if (octave == "-1") oct = -1;
  else if (octave.size() == 1 && octave[0] >= '0' && octave[0] <= '9') oct = octave[0] - '0';
  else return std::nullopt;
  // The octave belongs to the letter, so an accidental may cross its edge: "Cb4" is 5 * 12 - 1 =
  // 59.
  return (oct + 1) * 12 + pc;
}

double NoteHz(int midi) { return 440.0 * std::exp2((midi - 69) / 12.0); }

std::vector<int> ChordPitchClasses(std::string_view symbol) {
  if (symbol.empty()) return {};
  const size_t rootLength = symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1;
  // The added octave only satisfies NoteNumber and drops out in the remainder below. "Dm7" has
  // root 62 and steps 0, 3, 7, 10, which give 2, 5, 9, 0.
  const std::optional<int> root = NoteNumber(std::string(symbol.substr(0, rootLength)) + "4");
  if (!root) return {};
  const std::string_view quality = symbol.substr(rootLength);
  static const std::map<std::string_view, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},   {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},
      {"5", {0, 7}},           {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}}, {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},
  };
  auto q = kQualities.find(quality);
  if (q == kQualities.end()) return {};
  std::vector<int> out;
  for (int step : q->second) out.push_back((*root + step) % 12);
  return out;
}

bool InKey(int keyRoot, bool minor, int midi) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 9, 10, 11};  // natural, with the raised 6th and 7th
  // Adding 12 handles notes below the root: note 8 in a key on 9 gives -1, then 11.
  const int degree = ((midi - keyRoot) % 12 + 12) % 12;
  if (minor) return std::find(std::begin(kMinor), std::end(kMinor), degree) != std::end(kMinor);
  return std::find(std::begin(kMajor), std::end(kMajor), degree) != std::end(kMajor);
}

}  // namespace rb::music
