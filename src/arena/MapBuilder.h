// Builds an arena from its layout in content/maps/<style>/<id>.json (see MapLayout.h).
#pragma once

namespace rb {
class World;
class Map;
}  // namespace rb

namespace rb::arena {

struct MapLayout;

// Places the arena at the origin; null (with a log line) when it cannot be built.
Map* BuildMap(World& world, int styleID, int mapID);
// Builds a layout already read (tests and tools build layouts made in code).
Map* BuildMapFromLayout(World& world, const MapLayout& layout);

}  // namespace rb::arena
