// A sound described by a few numbers instead of a file: layers of oscillators or noise, each
// with a pitch sweep, an ADSR envelope and optional filters, summed into one clip. Authored
// as JSON in content/sounds/, e.g.
//   {"name":"punch","duration":0.18,"gain":0.9,"layers":[
//     {"wave":"noise","attack":0.002,"decay":0.08,"lowpass":[2500,400]},
//     {"wave":"sine","freq":[140,60],"sweep":"exp","volume":0.8,"decay":0.12}]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace rb {

enum class Wave : uint8_t { Sine, Square, Saw, Triangle, Noise };
enum class Sweep : uint8_t { Linear, Exponential };

// Times in seconds, frequencies in Hz. A range written [from, to] in JSON moves over the
// layer's life; a single number stays put.
struct SoundLayer {
  Wave wave = Wave::Sine;
  // Oscillator pitch; for noise the rate of new random values (0: white noise).
  float freqFrom = 440.0f, freqTo = 440.0f;
  Sweep sweep = Sweep::Linear;  // also the shape of the low-pass sweep
  float volume = 1.0f;
  float delay = 0.0f;  // after the start of the sound
  float attack = 0.002f;
  float decay = 0.1f;
  float sustain = 0.0f;  // level 0..1 held after the decay
  float release = 0.05f;
  // Time from the layer's start to the release; below 0 the release ends with the sound
  // (and a looping sound never releases).
  float length = -1.0f;
  float lowpassFrom = 0.0f, lowpassTo = 0.0f;  // one-pole cutoff; 0 = off
  float highpass = 0.0f;                       // one-pole cutoff; 0 = off
  float vibratoRate = 0.0f;                    // Hz
  float vibratoDepth = 0.0f;                   // semitones either way
  float duty = 0.5f;                           // square waves: fraction of the cycle spent high
};

struct SoundRecipe {
  std::string name;
  float duration = 0.2f;
  float gain = 1.0f;  // 0..1: the sound's peak level (the mix is normalised to it)
  // A loop is seamless: its end is cross-faded into its start and it gets no fade-out.
  bool loop = false;
  uint32_t seed = 0;  // noise seed; 0 takes one from the name
  std::vector<SoundLayer> layers;
};

// One recipe from JSON; nullopt with `error` set when it cannot be used. Unknown keys are
// reported in `warnings` (a misspelt key would otherwise go unnoticed) but do not reject it.
std::optional<SoundRecipe> RecipeFromJson(const nlohmann::json& j, std::string& error,
                                          std::vector<std::string>* warnings = nullptr);

// One layer from JSON with its frequencies in [minFreq, maxFreq] (noise from 0); false with
// `error` set when it cannot be used. The music's instruments write ratios to the note there.
bool LayerFromJson(const nlohmann::json& j, size_t index, SoundLayer& layer, std::string& error,
                   std::vector<std::string>* warnings = nullptr, float minFreq = 1.0f, float maxFreq = 20000.0f);

// Recipes from a JSON text holding one recipe or a list of them. Bad recipes are logged
// with `source` and their index and skipped; so is a text that is not JSON.
std::vector<SoundRecipe> ParseRecipes(std::string_view jsonText, std::string_view source);

// Every *.json file of a folder, in file-name order. A name used twice keeps the later
// recipe (with a warning). A missing folder is logged and gives nothing.
std::vector<SoundRecipe> LoadRecipes(const std::string& folder);

}  // namespace rb
