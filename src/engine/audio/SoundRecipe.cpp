/*
 * Turns JSON text into checked SoundRecipe values. LoadRecipes reads a folder file by file and
 * hands each text to ParseRecipes, which passes every list item to RecipeFromJson, and that in
 * turn passes each layer to LayerFromJson. The lower levels report through an error string and a
 * warning list; ParseRecipes logs both with the source name. A bad recipe is dropped whole, but
 * its neighbours in the same file still load.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace rb {

namespace {

using nlohmann::json;

constexpr float kMaxSeconds = 10.0f;
constexpr float kMaxHz = 20000.0f;
constexpr size_t kMaxLayers = 16;

// Collects the first problem of a recipe; every reader stops once one is set.
struct Reader {
  // Refers to the caller's string, so the reader of a recipe and the readers of its layers write
  // to the same one.
  std::string& error;
  std::string where;

  // Returns false in every case, so a check can report and leave in one statement. Text already in
  // `error` is kept, which means a caller must pass in an empty string to see the new problem.
  bool Fail(std::string text) {
    if (error.empty()) error = where.empty() ? std::move(text) : where + ": " + text;
    return false;
  }

  // A missing key counts as success and leaves `out` as it was, so the caller's default stands.
  // Keys that are required need their own check beforehand. Both limits are inclusive.
  bool Number(const json& obj, const char* key, float& out, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return Fail(fmt::format("'{}' must be a number", key));
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return Fail(fmt::format("'{}' is {} but must lie in [{}, {}]", key, v, lo, hi));
    out = static_cast<float>(v);
    return true;
  }

  // A number, or [from, to] (a one-element list is a constant).
  bool Range(const json& obj, const char* key, float& from, float& to, float lo, float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    auto check = [&](const json& v, float& out) {
      if (!v.is_number()) return Fail(fmt::format("'{}' must be a number or [from, to]", key));
      const double d = v.get<double>();
      if (!std::isfinite(d) || d < lo || d > hi) return Fail(fmt::format("'{}' value {} must lie in [{}, {}]", key, d, lo, hi));
      out = static_cast<float>(d);
      return true;
    };
    if (it->is_array()) {
      if (it->empty() || it->size() > 2) return Fail(fmt::format("'{}' must be a number or [from, to]", key));
      if (!check((*it)[0], from)) return false;
      to = from;
      return it->size() == 1 || check((*it)[1], to);
    }
    if (!check(*it, from)) return false;
    to = from;
    return true;
  }
};

// Unknown keys only warn, so a misspelt optional key does not stop the recipe: its default applies
// and the log tells why. A null `warnings` turns the check off.
void NoteUnknownKeys(const json& obj, std::initializer_list<std::string_view> known, const std::string& where,
                     std::vector<std::string>* warnings) {
  if (!warnings) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (k.starts_with('_')) continue;  // "_note" and the like are for authors
    if (std::find(known.begin(), known.end(), k) == known.end()) {
      warnings->push_back(fmt::format("{}unknown key '{}' ignored", where.empty() ? "" : where + ": ", k));
    }
  }
}

// The wave is required, unlike the other layer keys, and the names must match exactly, in lower
// case.
bool ReadWave(Reader& r, const json& obj, Wave& wave) {
  auto it = obj.find("wave");
  if (it == obj.end()) return r.Fail("'wave' is missing");
  static constexpr std::pair<std::string_view, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    for (auto [n, w] : kWaves) {
      if (s == n) { wave = w; return true; }
    }
    return r.Fail(fmt::format("'wave' must be sine, square, saw, triangle or noise (got '{}')", s));
  }
  return r.Fail("'wave' must be sine, square, saw, triangle or noise");
}

bool ReadSweep(Reader& r, const json& obj, Sweep& sweep) {
  auto it = obj.find("sweep");
  if (it == obj.end()) return true;
  const std::string s = it->is_string() ? it->get<std::string>() : "";
  if (s == "linear" || s == "lin") sweep = Sweep::Linear;
  else if (s == "exp" || s == "exponential") sweep = Sweep::Exponential;
  else return r.Fail("'sweep' must be \"linear\" or \"exp\"");
  return true;
}

}  // namespace

// Fills `layer` on top of the values it arrives with, so absent keys keep them. Reading stops at
// the first bad value, which leaves the layer half filled; on false it should be discarded.
// `minFreq` and `maxFreq` let the caller choose the unit of `freq`: the sequencer, for one,
// multiplies layer frequencies by the note's pitch.
bool LayerFromJson(const json& j, size_t index, SoundLayer& layer, std::string& error,
                   std::vector<std::string>* warnings, float minFreq, float maxFreq) {
  Reader r{error, fmt::format("layer {}", index)};
  if (!j.is_object()) return r.Fail("must be an object");
  NoteUnknownKeys(j, {"wave", "freq", "sweep", "volume", "delay", "attack", "decay", "sustain", "release", "length",
                      "lowpass", "highpass", "vibrato", "duty"},
                  r.where, warnings);
  if (!ReadWave(r, j, layer.wave)) return false;
  const bool noise = layer.wave == Wave::Noise;
  // Clears the default pitch before `freq` is read, so noise without that key ends up at 0. The
  // wave must therefore be known first; it also decides whether 0 is accepted below.
  if (noise) layer.freqFrom = layer.freqTo = 0.0f;
  if (!r.Range(j, "freq", layer.freqFrom, layer.freqTo, noise ? 0.0f : minFreq, maxFreq)) return false;
  if (!ReadSweep(r, j, layer.sweep)) return false;
  if (!r.Number(j, "volume", layer.volume, 0.0f, 4.0f)) return false;
  if (!r.Number(j, "delay", layer.delay, 0.0f, kMaxSeconds)) return false;
  if (!r.Number(j, "attack", layer.attack, 0.0f, kMaxSeconds)) return false;
  if (!r.Number(j, "decay", layer.decay, 0.0f, kMaxSeconds)) return false;
  if (!r.Number(j, "sustain", layer.sustain, 0.0f, 1.0f)) return false;
  if (!r.Number(j, "release", layer.release, 0.0f, kMaxSeconds)) return false;
  // The sequencer takes a negative length to mean as long as the note is held. The lower limit of
  // 0 means JSON cannot spell that value out; leaving the key away keeps whatever the layer
  // started with.
  if (!r.Number(j, "length", layer.length, 0.0f, kMaxSeconds)) return false;
  if (!r.Range(j, "lowpass", layer.lowpassFrom, layer.lowpassTo, 1.0f, kMaxHz)) return false;
  if (!r.Number(j, "highpass", layer.highpass, 0.0f, kMaxHz)) return false;
  if (!r.Number(j, "duty", layer.duty, 0.01f, 0.99f)) return false;
  if (auto it = j.find("vibrato"); it != j.end()) {
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      return r.Fail("'vibrato' must be [rate in Hz, depth in semitones]");
    }
    const double rate = (*it)[0].get<double>(), depth = (*it)[1].get<double>();
    // Written as negated ranges so that a NaN, which fails every comparison, is rejected too.
    if (!(rate >= 0 && rate <= 50) || !(depth >= 0 && depth <= 12)) {
      return r.Fail("'vibrato' rate must lie in [0, 50] Hz and depth in [0, 12] semitones");
    }
    layer.vibratoRate = static_cast<float>(rate);
    layer.vibratoDepth = static_cast<float>(depth);
  }
  return true;
}

// On failure the result is empty and `error` holds the first problem. Warnings are appended as
// they are found, so some may be present even when the recipe is refused.
std::optional<SoundRecipe> RecipeFromJson(const json& j, std::string& error, std::vector<std::string>* warnings) {
  error.clear();
  Reader r{error, ""};
  if (!j.is_object()) {
    r.Fail("a recipe must be an object");
    return std::nullopt;
  }
  SoundRecipe recipe;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    r.Fail("'name' is missing or empty");
    return std::nullopt;
  }
  recipe.name = name->get<std::string>();
  NoteUnknownKeys(j, {"name", "duration", "gain", "loop", "seed", "layers"}, "", warnings);
  // Number accepts a missing key, so the required duration is tested here first.
  if (!j.contains("duration")) {
    r.Fail("'duration' is missing");
    return std::nullopt;
  }
  if (!r.Number(j, "duration", recipe.duration, 0.001f, kMaxSeconds)) return std::nullopt;
  if (!r.Number(j, "gain", recipe.gain, 0.0f, 1.0f)) return std::nullopt;
  if (auto it = j.find("loop"); it != j.end()) {
    if (!it->is_boolean()) {
      r.Fail("'loop' must be true or false");
      return std::nullopt;
    }
    recipe.loop = it->get<bool>();
  }
  if (auto it = j.find("seed"); it != j.end()) {
    // The type test comes first, so a negative number or 1.5 is refused before the value is read
    // as unsigned. The limit is the largest 32-bit value, which keeps the cast below from
    // wrapping.
    if (!it->is_number_unsigned() || it->get<uint64_t>() > 0xFFFFFFFFull) {
      r.Fail("'seed' must be a whole number from 0 to 4294967295");
      return std::nullopt;
    }
    recipe.seed = static_cast<uint32_t>(it->get<uint64_t>());
  }
  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_array() || layers->empty()) {
    r.Fail("'layers' must be a non-empty list");
    return std::nullopt;
  }
  if (layers->size() > kMaxLayers) {
    r.Fail(fmt::format("{} layers; at most {} are allowed", layers->size(), kMaxLayers));
    return std::nullopt;
  }
  for (size_t i = 0; i < layers->size(); ++i) {
    SoundLayer layer;
    if (!LayerFromJson((*layers)[i], i, layer, error, warnings)) return std::nullopt;
    // Only a warning: the layer is still added. With a duration of 0.5, a delay of 0.5 already
    // triggers it.
    if (layer.delay >= recipe.duration && warnings) {
      warnings->push_back(fmt::format("layer {}: starts at {} s, after the sound has ended", i, layer.delay));
    }
    recipe.layers.push_back(layer);
  }
  return recipe;
}

std::vector<SoundRecipe> ParseRecipes(std::string_view jsonText, std::string_view source) {
  std::vector<SoundRecipe> out;
  // The false argument turns exceptions off; a syntax error comes back as a discarded value
  // instead.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) {
    log::Error("sounds: {} is not valid JSON; its sounds are skipped", source);
    return out;
  }
  if (!doc.is_array() && !doc.is_object()) {
    log::Error("sounds: {} must hold a recipe or a list of recipes", source);
    return out;
  }
  // A single recipe is wrapped in a list of one, so both forms share the loop below. `doc` is
  // moved from here and must not be read afterwards.
  const json list = doc.is_array() ? std::move(doc) : json::array({std::move(doc)});
  for (size_t i = 0; i < list.size(); ++i) {
    std::string error;
    std::vector<std::string> warnings;
    auto recipe = RecipeFromJson(list[i], error, &warnings);
    const json& item = list[i];
    // The item may be the very thing that failed, so its name is checked again before use. Without
    // a usable name the label is the position counted from 0, such as #2 for the third item.
    const std::string label = item.is_object() && item.contains("name") && item["name"].is_string()
                                  ? item["name"].get<std::string>()
                                  : fmt::format("#{}", i);
    for (const std::string& w : warnings) log::Warn("sounds: {}: '{}': {}", source, label, w);
    if (!recipe) {
      log::Error("sounds: {}: recipe '{}' skipped: {}", source, label, error);
      continue;
    }
    out.push_back(std::move(*recipe));
  }
  return out;
}

std::vector<SoundRecipe> LoadRecipes(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<SoundRecipe> out;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    log::Error("sounds: folder '{}' not found; no sounds loaded", folder);
    return out;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting by path makes it predictable which file wins when two
  // define the same name.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      log::Error("sounds: cannot read {}", file.string());
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    for (SoundRecipe& r : ParseRecipes(text.str(), file.filename().string())) {
      // A repeated name replaces the earlier recipe in its place, so names stay unique in the
      // result and the order of first appearance is kept. This also covers repeats within one
      // file.
      auto same = std::find_if(out.begin(), out.end(), [&](const SoundRecipe& o) { return o.name == r.name; });
      if (same != out.end()) {
        log::Warn("sounds: '{}' is defined again in {}; the later one is used", r.name, file.filename().string());
        *same = std::move(r);
      } else {
        out.push_back(std::move(r));
      }
    }
  }
  return out;
}

}  // namespace rb
