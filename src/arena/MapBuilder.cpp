#include "arena/MapBuilder.h"

#include <string>

#include "arena/Map.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/World.h"

namespace rb::arena {

namespace {

// A solid block of ground: (z, y) centre and size in the play plane.
void Block(World& w, Transform& parent, Vec2 center, Vec2 size, Color top, Color body) {
  GameObject& g = w.CreateObject("Ground", &parent);
  g.tag = "Ground";
  g.transform().SetLocalPosition({0, center.y, center.x});
  g.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
  auto& box = g.AddComponent<BoxCollider>();
  box.size = {size.x, size.y, 4};
  auto& sr = g.AddComponent<SpriteRenderer>();
  auto s = shapes::Rect(size, body, 0.08f);
  shapes::AddRect(*s, {-size.x * 0.5f, size.y * 0.5f - 0.14f}, {size.x * 0.5f, size.y * 0.5f}, top, 0.06f);
  sr.ownSprite = s;
  sr.sortingLayerName = "Ground";
}

}  // namespace

Map* BuildMap(World& w, int styleID, int mapID) {
  BuildScope scope(w);
  GameObject& root = w.CreateObject("Map " + std::to_string(styleID) + ":" + std::to_string(mapID));
  Map& map = root.AddComponent<Map>();
  map.id = mapID;
  map.styleID = styleID;
  Color top = Color::Rgb255(120, 200, 120), body = Color::Rgb255(70, 88, 110);
  Block(w, root.transform(), {0, -0.5f}, {17, 1}, top, body);
  Block(w, root.transform(), {5.5f, 2.4f}, {3.5f, 0.4f}, top, body);
  Block(w, root.transform(), {-5.5f, 2.4f}, {3.5f, 0.4f}, top, body);
  const float spawnZ[4] = {5.5f, -5.5f, 2.0f, -2.0f};
  const float spawnY[4] = {4.6f, 4.6f, 2.0f, 2.0f};
  for (int i = 0; i < 4; ++i) {
    GameObject& sp = w.CreateObject("Spawn" + std::to_string(i), &root.transform());
    sp.transform().SetLocalPosition({0, spawnY[i], spawnZ[i]});
    map.spawnPosition.push_back(&sp.transform());
  }
  return &map;
}

}  // namespace rb::arena
