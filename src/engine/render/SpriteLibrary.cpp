/*
 * Turns JSON text into named sprites whose triangles are built at load and looked up later by
 * name. LoadFolder passes a folder's files in sorted order to LoadFile, which hands the text to
 * LoadText; there ParseShape builds a mesh per shape through the tess functions. A bad shape costs
 * its sprite just that shape, and a sprite is stored when at least one is left. A name loaded
 * twice keeps the later sprite, so the order of loading matters.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Log.h"

namespace rb {

namespace {

using nlohmann::json;

// A number too big for a float, such as 1e39, becomes infinite and is refused by the last test.
// `out` has been overwritten by then, so it means nothing after false.
bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool ReadPoints(const json& shape, std::vector<Vec2>& out, std::string& error) {
  out.clear();
  auto it = shape.find("points");
  if (it == shape.end() || !it->is_array()) {
    error = "needs \"points\": [[x,y],...]";
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    Vec2 p;
    if (!ReadVec2((*it)[i], p)) {
      error = "point " + std::to_string(i) + " is not [x,y]";
      return false;
    }
    out.push_back(p);
  }
  return true;
}

// A missing optional key is a success that leaves `out` alone, so the caller sets its default
// first.
bool ReadPositive(const json& shape, const char* key, float& out, bool required, std::string& error) {
  auto it = shape.find(key);
  if (it == shape.end()) {
    if (required) error = std::string("needs \"") + key + "\"";
    return !required;
  }
  const float v = it->is_number() ? it->get<float>() : -1.0f;
  // The -1 above marks a value that is no number. Zero passes for an optional key alone: "radius":
  // 0 gives square corners, "r": 0 is an error.
  if (!std::isfinite(v) || v < 0 || (required && v <= 0)) {
    error = std::string("\"") + key + "\" must be a positive number";
    return false;
  }
  out = v;
  return true;
}

// On false, `error` finishes the log line written in LoadText and `s` may be half filled, so it
// has to be thrown away. `s.mesh` must come in empty, as the polygon branch reads its state to
// choose the message.
bool ParseShape(const json& j, SpriteShape& s, std::string& error) {
  if (!j.is_object()) {
    error = "is not an object";
    return false;
  }
  const std::string type = j.value("type", std::string());
  if (auto t = j.find("tint"); t != j.end()) {
    if (!t->is_boolean()) {
      error = "\"tint\" must be true or false";
      return false;
    }
    s.tint = t->get<bool>();
  }
  if (auto c = j.find("color"); c != j.end()) {
    if (!c->is_string() || !Color::FromHex(c->get<std::string>().c_str(), s.color)) {
      error = "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"";
      return false;
    }
  } else if (!s.tint) {
    error = "needs \"color\" (or \"tint\": true)";
    return false;
  }

  std::vector<Vec2> pts;
  if (type == "poly") {
    s.kind = SpriteShape::Kind::Polygon;
    if (!ReadPoints(j, pts, error)) return false;
    if (pts.size() < 3) {
      error = "a polygon needs at least 3 points";
      return false;
    }
    // AppendPolygon returns false in two cases: without area it adds nothing, with crossing edges
    // it still adds triangles.
    if (!tess::AppendPolygon(s.mesh, pts)) {
      error = s.mesh.Empty() ? "the polygon has no area" : "the polygon crosses itself";
      return false;
    }
  } else if (type == "circle") {
    s.kind = SpriteShape::Kind::Circle;
    if (auto c = j.find("center"); c != j.end() && !ReadVec2(*c, s.center)) {
      error = "\"center\" is not [x,y]";
      return false;
    }
    if (!ReadPositive(j, "r", s.radius, true, error)) return false;
    // The tolerance follows the radius, so the count is the same at any size: 2 * acos(0.996) is
    // 0.179 rad a step, 35.1 steps to the turn, rounded up to 36.
    tess::AppendCircle(s.mesh, s.center, s.radius, tess::CircleSegments(s.radius, s.radius * 0.004f));
  } else if (type == "line") {
    s.kind = SpriteShape::Kind::Line;
    if (!ReadPoints(j, pts, error)) return false;
    float width = 0;
    if (!ReadPositive(j, "width", width, true, error)) return false;
    if (pts.size() < 2) {
      error = "a line needs at least 2 points";
      return false;
    }
    // Checked here because `value` below throws when the key holds another type.
    if (auto c = j.find("closed"); c != j.end() && !c->is_boolean()) {
      error = "\"closed\" must be true or false";
      return false;
    }
    tess::StrokeOptions o;
    o.width = width;
    o.closed = j.value("closed", false);
    o.tolerance = width * 0.02f;
    tess::AppendStroke(s.mesh, pts, o);
    s.linePoints = pts;
    s.lineWidth = width;
    s.closed = o.closed;
  } else if (type == "rect") {
    s.kind = SpriteShape::Kind::Rect;
    Vec2 lo, hi;
    auto mn = j.find("min"), mx = j.find("max");
    if (mn == j.end() || mx == j.end() || !ReadVec2(*mn, lo) || !ReadVec2(*mx, hi)) {
      error = "needs \"min\" and \"max\" as [x,y]";
      return false;
    }
    if (!(hi.x > lo.x) || !(hi.y > lo.y)) {
      error = "\"max\" must be above and right of \"min\"";
      return false;
    }
    float radius = 0;
    if (!ReadPositive(j, "radius", radius, false, error)) return false;
    // A quarter of the full circle's count: 36 / 4 = 9 steps a corner. Radius 0 gives 8 / 4 = 2,
    // which AppendRoundedRect ignores for square corners.
    const int steps = std::max(2, tess::CircleSegments(radius, radius * 0.004f) / 4);
    tess::AppendRoundedRect(s.mesh, lo, hi, radius, steps);
  } else {
    error = type.empty() ? "needs a \"type\"" : "unknown type \"" + type + "\"";
    return false;
  }
  if (s.mesh.Empty()) {
    error = "has nothing to draw";
    return false;
  }
  return true;
}

}  // namespace

int SpriteLibrary::LoadText(std::string_view text, const std::string& source) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    log::Error("sprites: {}: not valid JSON: {}", source, e.what());
    return 0;
  }
  if (!doc.is_object()) {
    log::Error("sprites: {}: expected an object of named sprites", source);
    return 0;
  }
  int loaded = 0;
  for (auto& [name, value] : doc.items()) {
    if (name.empty() || name[0] == '_') continue;
    const json* shapes = &value;
    if (value.is_object()) {
      auto it = value.find("shapes");
      shapes = it != value.end() ? &*it : nullptr;
    }
    if (!shapes || !shapes->is_array()) {
      log::Error("sprites: {}: sprite '{}' needs a \"shapes\" array; skipped", source, name);
      continue;
    }
    VectorSprite sprite;
    sprite.name = name;
    for (size_t i = 0; i < shapes->size(); ++i) {
      SpriteShape shape;
      std::string error;
      if (!ParseShape((*shapes)[i], shape, error)) {
        log::Error("sprites: {}: sprite '{}' shape {}: {}; skipped", source, name, i, error);
        continue;
      }
      sprite.shapes.push_back(std::move(shape));
    }
    if (sprite.shapes.empty()) {
      log::Error("sprites: {}: sprite '{}' has no shape to draw; skipped", source, name);
      continue;
    }
    // The first point sets both corners, whatever the bounds held before: (2,3) and (5,4) give a
    // box from (2,3) to (5,4), not one stretched to the origin.
    bool first = true;
    for (const SpriteShape& s : sprite.shapes) {
      for (Vec2 p : s.mesh.points) {
        sprite.boundsMin = first ? p : Vec2{std::min(sprite.boundsMin.x, p.x), std::min(sprite.boundsMin.y, p.y)};
        sprite.boundsMax = first ? p : Vec2{std::max(sprite.boundsMax.x, p.x), std::max(sprite.boundsMax.y, p.y)};
        first = false;
      }
    }
    if (sprites_.count(name)) log::Warn("sprites: {}: sprite '{}' replaces one loaded earlier", source, name);
    sprites_[name] = std::move(sprite);
    ++loaded;
  }
  return loaded;
}

int SpriteLibrary::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("sprites: cannot read {}", path);
    return 0;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), path);
}

// Subfolders are not entered, and the extension must be lower case. A folder that cannot be opened
// for listing gives no files and returns 0.
int SpriteLibrary::LoadFolder(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    log::Error("sprites: {} is not a folder", path);
    return 0;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(path, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  }
  // The directory is listed in no set order; sorting fixes which of two same-named sprites wins,
  // b.json over a.json.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& f : files) loaded += LoadFile(f.string());
  return loaded;
}

// The alias is a full copy, so loading the original again later leaves it as it was.
bool SpriteLibrary::AddAlias(std::string name, std::string_view of) {
  const VectorSprite* original = Find(of);
  if (!original) return false;
  if (sprites_.count(name)) return true;
  VectorSprite copy = *original;  // a copy has its own uid, so pictures of either stay apart
  copy.name = name;
  sprites_.emplace(std::move(name), std::move(copy));
  return true;
}

// The pointer holds while the entry stays in the map, however many others are added.
const VectorSprite* SpriteLibrary::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace rb
