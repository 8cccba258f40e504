/*
 * Reads the arena styles and weathers from two JSON resources and hands them out by index or name.
 * The first call to Styles() or Weathers() runs Load(), which fills one shared store that later
 * calls reuse until ReloadStyles() empties it. Optional colours and numbers of the wrong type keep
 * their defaults, and the style list is padded to kStyleCount, so GetStyle() has a style 0 to fall
 * back on. Styles name their weathers as text, and StyleWeatherIds() turns those names into
 * indices on request.
 */
#include "arena/ArenaStyle.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "core/Resources.h"

namespace rb::arena {

namespace {

// An absent key is normal and stays silent; a value that does not parse is logged. Both leave
// `out` as the caller set it, so the caller's default must already be in place.
void ReadColor(const nlohmann::json& j, const char* key, Color& out, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end()) return;
  // Parsed into a temporary, so a failed parse cannot leave `out` half changed.
  Color c;
  if (!it->is_string() || !Color::FromHex(it->get<std::string>().c_str(), c)) {
    log::Warn("{}: '{}' is not a colour like \"#RRGGBB\"; keeping the default", source, key);
    return;
  }
  out = c;
}

void ReadFloat(const nlohmann::json& j, const char* key, float& out, std::string_view source) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number()) {
    log::Warn("{}: '{}' is not a number; keeping {}", source, key, out);
    return;
  }
  out = it->get<float>();
}

// An empty kind is the signal for "no layer": StyleFromJson() drops such a layer, whether the
// entry was not an object or just had no kind.
SceneryLayer LayerFromJson(const nlohmann::json& j, std::string_view source) {
  SceneryLayer l;
  if (!j.is_object()) {
    log::Warn("{}: a scenery layer is not an object; skipped", source);
    l.kind.clear();
    return l;
  }
  l.kind = j.value("kind", std::string());
  ReadColor(j, "color", l.color, source);
  ReadColor(j, "color2", l.color2, source);
  ReadFloat(j, "base", l.base, source);
  ReadFloat(j, "height", l.height, source);
  ReadFloat(j, "count", l.count, source);
  ReadFloat(j, "size", l.size, source);
  // Needs exactly two numbers; anything else silently keeps the default position (0.5, 0.3).
  if (auto it = j.find("pos"); it != j.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
                               (*it)[1].is_number()) {
    l.pos = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  }
  // A seed written with a decimal point, such as 2.0, is not an integer to the parser and leaves
  // the seed at 1.
  if (auto it = j.find("seed"); it != j.end() && it->is_number_integer()) l.seed = it->get<int>();
  return l;
}

struct Loaded {
  std::vector<ArenaStyle> styles;
  std::vector<WeatherDef> weathers;
  bool done = false;
};

Loaded& Data() {
  static Loaded d;
  return d;
}

// Fills the store once. Only accepted weathers are added, so a weather's index is its place among
// those, not its place in the file.
void Load() {
  Loaded& d = Data();
  if (d.done) return;
  // Set before reading, so a missing or broken file is reported once and not read again at every
  // lookup.
  d.done = true;
  if (auto j = resources::LoadJson("arena/styles"); j && j->contains("styles") && (*j)["styles"].is_array()) {
    int i = 0;
    for (const auto& s : (*j)["styles"]) d.styles.push_back(StyleFromJson(s, "arena/styles.json style " + std::to_string(i++)));
  }
  // Logged only when nothing was read. A file with three styles gets two plain ones from the loop
  // below without a message.
  if (d.styles.empty()) log::Error("No arena styles could be read from arena/styles.json; using plain ones");
  while (d.styles.size() < static_cast<size_t>(kStyleCount)) d.styles.push_back(ArenaStyle{});
  if (auto j = resources::LoadJson("arena/weather"); j && j->contains("weathers") && (*j)["weathers"].is_array()) {
    for (const auto& w : (*j)["weathers"]) {
      if (!w.is_object() || !w.contains("name") || !w["name"].is_string()) {
        log::Warn("arena/weather.json: a weather without a name; skipped");
        continue;
      }
      WeatherDef def;
      def.name = w["name"].get<std::string>();
      def.from = w.value("from", std::string("top"));
      if (def.from != "top" && def.from != "bottom" && def.from != "left" && def.from != "right") {
        log::Warn("arena/weather.json: weather '{}' comes from '{}', which is not top, bottom, left or right; using top",
                  def.name, def.from);
        def.from = "top";
      }
      std::string source = "arena/weather.json " + def.name;
      // A weather without particles is read as an empty object, and so goes through the same steps
      // as the others.
      def.particles = ParticleSettings::FromJson(w.value("particles", nlohmann::json::object()), source);
      def.particles.Repair(source);
      d.weathers.push_back(std::move(def));
    }
  } else {
    log::Error("No weathers could be read from arena/weather.json; arenas will have none");
  }
}

}  // namespace

// Starts from a plain ArenaStyle and overwrites what the entry supplies, so a style may list just
// the colours it changes.
ArenaStyle StyleFromJson(const nlohmann::json& j, std::string_view source) {
  ArenaStyle s;
  if (!j.is_object()) {
    log::Warn("{}: not an object; using a plain style", source);
    return s;
  }
  s.name = j.value("name", s.name);
  ReadColor(j, "skyTop", s.skyTop, source);
  ReadColor(j, "skyBottom", s.skyBottom, source);
  ReadColor(j, "ground", s.ground, source);
  ReadColor(j, "groundTop", s.groundTop, source);
  ReadColor(j, "platform", s.platform, source);
  ReadColor(j, "platformTop", s.platformTop, source);
  ReadColor(j, "outline", s.outline, source);
  ReadColor(j, "metal", s.metal, source);
  ReadColor(j, "accent", s.accent, source);
  ReadColor(j, "hazard", s.hazard, source);
  ReadColor(j, "decor", s.decor, source);
  ReadColor(j, "decor2", s.decor2, source);
  if (j.contains("decorKind") && j["decorKind"].is_string()) s.decorKind = j["decorKind"].get<std::string>();
  if (auto it = j.find("scenery"); it != j.end() && it->is_array()) {
    for (const auto& l : *it) {
      SceneryLayer layer = LayerFromJson(l, source);
      if (!layer.kind.empty()) s.scenery.push_back(std::move(layer));
    }
  }
  if (auto it = j.find("weathers"); it != j.end() && it->is_array()) {
    for (const auto& w : *it) {
      // Names are not checked here, since the weathers are loaded after the styles;
      // StyleWeatherIds() reports unknown ones.
      if (w.is_string()) s.weathers.push_back(w.get<std::string>());
    }
  }
  return s;
}

// The reference, like those from GetStyle() and Weathers(), holds only until ReloadStyles()
// replaces the store.
const std::vector<ArenaStyle>& Styles() {
  Load();
  return Data().styles;
}

const ArenaStyle& GetStyle(int index) {
  const auto& s = Styles();
  if (index < 0 || index >= static_cast<int>(s.size())) {
    log::Warn("There is no arena style {}; using style 0", index);
    return s[0];
  }
  return s[index];
}

const std::vector<WeatherDef>& Weathers() {
  Load();
  return Data().weathers;
}

// The match is exact, including case; with duplicate names the first one wins.
int WeatherIndex(std::string_view name) {
  const auto& w = Weathers();
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Keeps the style's order and any repeats. If Weathers() holds rain and snow, a style naming snow,
// fog, rain gives {1, 0}. A style index out of range yields the weathers of style 0, through
// GetStyle().
std::vector<int> StyleWeatherIds(int style) {
  std::vector<int> ids;
  for (const std::string& n : GetStyle(style).weathers) {
    int i = WeatherIndex(n);
    if (i < 0) {
      log::Warn("Style {} names weather '{}', which arena/weather.json does not have", style, n);
      continue;
    }
    ids.push_back(i);
  }
  return ids;
}

void ReloadStyles() { Data() = Loaded{}; }

}  // namespace rb::arena
