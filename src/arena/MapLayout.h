// An arena's layout as authored in content/maps/<style>/<id>.json. Points are in the
// play plane as seen on screen: x to the right, y up, in world units, with the camera's
// view about 20 wide and 11.2 high around (0, 3.2).
//
//   {"name": "...", "level": 1, "background": 2,
//    "spawns": [[x, y] x 4], "weaponDrops": [[x, y], ...], "crateLine": [[x, y], [x, y]],
//    "pieces": [{"type": "ground", "pos": [x, y], "size": [w, h], "angle": 0, ...}, ...]}
//
// Piece types: ground, platform, wall, conveyor, spring, falling, block, saw, spikes,
// chain, hot, laser, decor (their own keys are read by the builder). Anything malformed is
// logged with the file's name and skipped or repaired.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Math.h"

namespace rb::arena {

struct PieceDef {
  std::string type;
  Vec2 pos;
  Vec2 size{1, 1};
  float angle = 0;      // degrees, counter-clockwise on screen
  nlohmann::json data;  // the piece's own keys

  float Number(const char* key, float def) const;
  bool Flag(const char* key, bool def) const;
  std::string Text(const char* key, const std::string& def) const;
  // A point [x, y] under `key`, or nothing.
  std::optional<Vec2> Point(const char* key) const;
};

struct MapLayout {
  std::string source;  // for log lines
  int styleID = 0;
  int id = 0;
  std::string name;
  int level = 1;
  int backgroundID = -1;  // -1: the style's own background
  std::vector<Vec2> spawns;
  std::vector<Vec2> weaponDrops;
  Vec2 crateFrom{-7, 9}, crateTo{7, 9};
  std::vector<PieceDef> pieces;
};

// Known piece types, for validation.
bool IsPieceType(std::string_view type);
// Reads a layout; nothing (with a log line) when the text is not a layout at all.
std::optional<MapLayout> ParseLayout(const nlohmann::json& j, std::string_view source);
// content/maps/<style>/<id>.json
std::optional<MapLayout> LoadLayout(int styleID, int id);
// The ids of the style's layouts found in content/maps/<style>/, ascending.
std::vector<int> LayoutIds(int styleID);

}  // namespace rb::arena
