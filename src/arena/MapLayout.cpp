/*
 * Turns a map's JSON into a MapLayout and repairs or drops bad parts, so that one faulty entry
 * does not cost the whole map. LoadLayout builds the path from style and id and passes the parsed
 * JSON to ParseLayout, which reads the map's own fields first and then the pieces. A piece keeps a
 * copy of its JSON object, and PieceDef's readers look up type-specific keys there later, falling
 * back to the caller's default, or to nothing for a point.
 */
#include "arena/MapLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/Log.h"
#include "core/Resources.h"

namespace rb::arena {

namespace {

// ParseLayout drops a piece whose type is not listed here, so a new type needs an entry before its
// pieces can reach the builder.
const char* const kTypes[] = {"ground", "platform", "wall", "conveyor", "spring", "falling", "block",
                              "saw",    "spikes",   "chain", "hot",     "laser",  "decor"};

// The finite check runs on the converted floats, so a JSON number that overflows to infinity as a
// float is refused like a wrong type.
std::optional<Vec2> ReadPoint(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
  Vec2 p{v[0].get<float>(), v[1].get<float>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  return p;
}

// A missing key gives an empty list without a warning. Bad entries are left out, not replaced, so
// later points move up: [[1, 2], "x", [3, 4]] gives two points.
std::vector<Vec2> ReadPoints(const nlohmann::json& j, const char* key, std::string_view source) {
  std::vector<Vec2> out;
  auto it = j.find(key);
  if (it == j.end()) return out;
  if (!it->is_array()) {
    log::Warn("{}: '{}' should be a list of [x, y] points; ignored", source, key);
    return out;
  }
  for (const auto& v : *it) {
    if (auto p = ReadPoint(v)) {
      out.push_back(*p);
    } else {
      log::Warn("{}: '{}' has an entry that is not an [x, y] point; skipped", source, key);
    }
  }
  return out;
}

}  // namespace

// A missing key is normal and takes the default silently; only a value of the wrong kind is
// logged.
float PieceDef::Number(const char* key, float def) const {
  auto it = data.find(key);
  if (it == data.end()) return def;
  if (!it->is_number() || !std::isfinite(it->get<float>())) {
    log::Warn("map piece '{}': '{}' is not a number; using {}", type, key, def);
    return def;
  }
  return it->get<float>();
}

// Only JSON true and false count; a 0 or 1 is logged and gives the default.
bool PieceDef::Flag(const char* key, bool def) const {
  auto it = data.find(key);
  if (it == data.end()) return def;
  if (!it->is_boolean()) {
    log::Warn("map piece '{}': '{}' is not true or false; using {}", type, key, def);
    return def;
  }
  return it->get<bool>();
}

// Unlike Number and Flag, this falls back without a log line when the value is not a string.
std::string PieceDef::Text(const char* key, const std::string& def) const {
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : def;
}

// A malformed point looks the same to the caller as a missing one.
std::optional<Vec2> PieceDef::Point(const char* key) const {
  auto it = data.find(key);
  if (it == data.end()) return std::nullopt;
  return ReadPoint(*it);
}

bool IsPieceType(std::string_view type) {
  return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Gives nullopt only when the root is not an object; lesser faults still yield a usable layout.
std::optional<MapLayout> ParseLayout(const nlohmann::json& j, std::string_view source) {
  if (!j.is_object()) {
    log::Error("{}: a map layout must be a JSON object", source);
    return std::nullopt;
  }
  MapLayout m;
  m.source = std::string(source);
  m.name = j.value("name", std::string(source));
  if (auto it = j.find("level"); it != j.end() && it->is_number_integer()) m.level = std::max(1, it->get<int>());
  if (auto it = j.find("background"); it != j.end() && it->is_number_integer()) m.backgroundID = it->get<int>();
  m.spawns = ReadPoints(j, "spawns", source);
  // A match's four fighters need four; the tutorial's arena has one more for its own.
  if (m.spawns.size() < 4) {
    log::Warn("{}: {} spawn points where four fighters need four", source, m.spawns.size());
    // Indexed by the current size, so points from the file keep their places: with three read,
    // only {2, 2} is added as the fourth.
    const Vec2 fallback[4] = {{-6, 2}, {6, 2}, {-2, 2}, {2, 2}};
    while (m.spawns.size() < 4) m.spawns.push_back(fallback[m.spawns.size()]);
  }
  m.weaponDrops = ReadPoints(j, "weaponDrops", source);
  // The count is taken after bad entries were skipped. With any other count, crateFrom and crateTo
  // keep the defaults set in MapLayout.
  auto line = ReadPoints(j, "crateLine", source);
  if (line.size() == 2) {
    m.crateFrom = line[0];
    m.crateTo = line[1];
  } else if (j.contains("crateLine")) {
    log::Warn("{}: 'crateLine' needs exactly two points; using the default line", source);
  }
  auto pieces = j.find("pieces");
  if (pieces == j.end() || !pieces->is_array()) {
    log::Error("{}: no 'pieces' list; the map has no ground", source);
    return m;
  }
  int index = 0;
  for (const auto& p : *pieces) {
    // Counted before the checks, so the logged number is the piece's place in the list, from 1,
    // even after skipped ones.
    ++index;
    if (!p.is_object() || !p.contains("type") || !p["type"].is_string()) {
      log::Warn("{}: piece {} has no type; skipped", source, index);
      continue;
    }
    PieceDef d;
    d.type = p["type"].get<std::string>();
    if (!IsPieceType(d.type)) {
      log::Warn("{}: piece {} has the unknown type '{}'; skipped", source, index, d.type);
      continue;
    }
    auto pos = p.contains("pos") ? ReadPoint(p["pos"]) : std::nullopt;
    if (!pos) {
      log::Warn("{}: piece {} ({}) has no [x, y] 'pos'; skipped", source, index, d.type);
      continue;
    }
    d.pos = *pos;
    if (p.contains("size")) {
      auto s = ReadPoint(p["size"]);
      if (!s || s->x <= 0 || s->y <= 0) {
        log::Warn("{}: piece {} ({}) has a size that is not two positive numbers; using 1 x 1", source, index, d.type);
      } else {
        d.size = *s;
      }
    }
    if (auto a = p.find("angle"); a != p.end()) {
      if (a->is_number()) {
        d.angle = a->get<float>();
      } else {
        log::Warn("{}: piece {} ({}) has an angle that is not a number; using 0", source, index, d.type);
      }
    }
    // The whole object is kept, common keys included, because the readers in PieceDef search only
    // here.
    d.data = p;
    m.pieces.push_back(std::move(d));
  }
  return m;
}

std::optional<MapLayout> LoadLayout(int styleID, int id) {
  const std::string path = "maps/" + std::to_string(styleID) + "/" + std::to_string(id);
  auto j = resources::LoadJson(path);
  if (!j) return std::nullopt;
  auto m = ParseLayout(*j, path + ".json");
  // ParseLayout knows nothing of ids and leaves them 0, so they are set from the arguments.
  if (m) {
    m->styleID = styleID;
    m->id = id;
  }
  return m;
}

std::vector<int> LayoutIds(int styleID) {
  std::vector<int> ids;
  for (const std::string& f : resources::ListJson("maps/" + std::to_string(styleID))) {
    std::string stem = std::filesystem::path(f).stem().string();
    int v = 0;
    auto r = std::from_chars(stem.data(), stem.data() + stem.size(), v);
    // The number must use up the whole file stem: "12" is taken, "12b" and "draft" are not.
    if (r.ec == std::errc() && r.ptr == stem.data() + stem.size()) ids.push_back(v);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace rb::arena
