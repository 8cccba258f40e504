// A scene that shows one arena on its own: the match camera, the arena's background and
// weather, and the arena with its pieces running. For looking at arenas, e.g.
//   ragbrawl --headless --map STYLE:ID --frames N --screenshot FILE
#pragma once

#include <string_view>

namespace rb {
class World;
class Map;
}  // namespace rb

namespace rb::arena {

struct PreviewOptions {
  // Draws the spawn points as fighter-sized outlines, the weapon drop points as rings and
  // the crate line, to judge reach and fit.
  bool markers = false;
};

// Builds the scene into `world` (usually from a scene builder); null when the arena
// cannot be built, with a log line. The pieces are released on the first frame.
Map* BuildMapPreview(World& world, int styleID, int mapID, const PreviewOptions& options = {});
// Reads "STYLE:ID"; false for anything else.
bool ParseMapArgument(std::string_view text, int& styleID, int& mapID);

}  // namespace rb::arena
