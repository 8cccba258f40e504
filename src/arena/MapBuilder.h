// Builds an arena from its layout in content/maps/<style>/<id>.json.
#pragma once

namespace rb {
class World;
class Map;
}  // namespace rb

namespace rb::arena {

// Places the arena at the origin; null (with a log line) when it cannot be built.
Map* BuildMap(World& world, int styleID, int mapID);

}  // namespace rb::arena
