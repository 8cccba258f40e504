// The little music theory the scores are written in: note names, chord symbols, keys.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace rb::music {

// "A4" -> 69, "C#5" -> 73, "Bb3" -> 58; nullopt for anything else. Octaves -1..9.
std::optional<int> NoteNumber(std::string_view name);
// 440 Hz at 69, equal temperament.
double NoteHz(int midi);
// "Am", "F#", "G7", "Cmaj7", "Dm7", "Esus4", "Bdim", "A5": the pitch classes of the chord,
// root first; empty when the symbol is not understood.
std::vector<int> ChordPitchClasses(std::string_view symbol);
// True when the note belongs to the scale of the key on `keyRoot` (a pitch class, 0 = C); a
// minor key also takes the raised sixth and seventh of its melodic and harmonic forms.
bool InKey(int keyRoot, bool minor, int midi);

}  // namespace rb::music
