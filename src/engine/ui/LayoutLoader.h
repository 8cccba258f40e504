// Widget trees read from the layout files of content/ui, so a screen can be rearranged
// without a rebuild. A file maps names to widgets ("_" keys are comments):
//
//   "pregame": {"type": "popup", "card": [520, 300], "defaultFocus": "fight", "children": [
//     {"type": "label", "name": "title", "text": "READY?", "style": "title",
//      "anchor": "top", "pos": [0, 36], "size": [460, 72]},
//     {"type": "button", "name": "fight", "text": "FIGHT", "kind": "primary",
//      "anchor": "bottom", "pos": [0, -40], "size": [300, 88]}]}
//
// Every widget takes "name", "anchor" (a name of Layout.h's NamedAnchor, [x, y] or
// [minX, minY, maxX, maxY]), "pivot", "pos", "size", "safeArea", "visible", "enabled",
// "alpha", "tweens" and "children". By type:
//   panel    "color" ("#RRGGBB[AA]"), "radius", "shadow"
//   label    "text", "textSize", "style" ("title" or "body"), "bold", "color",
//            "align" ("left", "center", "right"), "valign" ("top", "middle", "bottom"),
//            "wrap", "outline"
//   counter  a label showing a number that counts up (the label's fields)
//   icon     "sprite", "color"
//   button   "text", "kind" ("primary", "secondary", "quiet"), "icon", "badge", "textSize", "color"
//   toggle   "on";  slider "min", "max", "value", "step";  progress "value", "color"
//   grid     "flow" ("rows", "columns"), "lines", "cell", "spacing", "padding"
//   scroll   "axis" ("vertical", "horizontal"), "snap", "grid" (the grid's fields);
//            its children are the cells
//   screen   "modal", "defaultFocus";  popup "card" ([w, h]), "defaultFocus"; its
//            children go in the card
//   widget   a plain container
// A tween is {"property": "position" | "scale" | "alpha", "from", "to" (numbers, or [x, y]
// for positions), "duration", "delay", "ease" (an Ease name such as "OutCubic"), "group"}.
//
// Anything wrong is logged with the file and the entry's path and skipped (an entry of no
// known type, with its children) or left at its default (a field of the wrong kind); text
// sizes under the theme's minimum are raised to it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/ui/Widget.h"

namespace rb::gui {

class LayoutFile {
 public:
  // `source` names the file in log lines.
  static LayoutFile FromJson(const nlohmann::json& j, std::string source);
  // content/<path> (e.g. "ui/match_screens"); empty and logged when missing or broken.
  static LayoutFile Load(std::string_view path);

  // Hands the tree named `name` over (once); null, logged, when there is none.
  std::unique_ptr<Widget> Take(std::string_view name);
  bool Has(std::string_view name) const { return trees_.count(std::string(name)) != 0; }
  size_t size() const { return trees_.size(); }
  const std::string& source() const { return source_; }

 private:
  std::string source_;
  std::map<std::string, std::unique_ptr<Widget>, std::less<>> trees_;
};

// One widget entry and its children; null (logged) when it cannot be made.
std::unique_ptr<Widget> BuildWidget(const nlohmann::json& entry, std::string_view source, const std::string& path);

}  // namespace rb::gui
