// Vector sprites authored in JSON (content/sprites/*.json). A file maps sprite names to
// sprites; a sprite is {"shapes": [...]} (or just the array), each shape one of
//   {"type":"poly",   "points":[[x,y],...]}
//   {"type":"circle", "center":[x,y], "r":r}
//   {"type":"line",   "points":[[x,y],...], "width":w, "closed":false}
//   {"type":"rect",   "min":[x,y], "max":[x,y], "radius":r}
// with "color":"#RRGGBB" or "#RRGGBBAA", or "tint":true to take the drawing colour.
// Keys starting with "_" are comments. A bad file or shape is logged and skipped.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/render/VectorSprite.h"

namespace rb {

class SpriteLibrary {
 public:
  // Every *.json in the folder, in name order; returns the sprites loaded.
  int LoadFolder(const std::string& path);
  int LoadFile(const std::string& path);
  // `source` names the text in log lines.
  int LoadText(std::string_view json, const std::string& source);

  // Another name for a loaded sprite (a weapon's body drawn as its shop icon). Does
  // nothing when the name is taken; false when there is no sprite `of`.
  bool AddAlias(std::string name, std::string_view of);

  // nullptr when there is no such sprite.
  const VectorSprite* Find(std::string_view name) const;
  size_t Count() const { return sprites_.size(); }
  const std::map<std::string, VectorSprite, std::less<>>& All() const { return sprites_; }

 private:
  std::map<std::string, VectorSprite, std::less<>> sprites_;
};

}  // namespace rb
