/*
 * Builds a scene around a single arena and can draw its spawn, weapon and crate points on top.
 * BuildMapPreview sets up the layers and the arena scene, builds the map, then adds a "Preview"
 * object whose components hold a reference to that map. One component releases the pieces on its
 * first frame, the other draws the markers. ParseMapArgument turns a "STYLE:ID" text into the two
 * numbers needed.
 */
#include "arena/MapPreview.h"

#include <charconv>
#include <string>

#include "arena/ArenaScene.h"
#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"

namespace rb::arena {

namespace {

// Lets the arena start (which freezes its pieces) and then releases them, as a wave
// start would.
class PreviewRelease : public Component {
 public:
  Ref<Map> map;

 protected:
  void OnFrame() override {
    // Must happen only once: a repeated Unfreeze would, for example, send a MovingPlatform back to
    // its start point.
    if (done_) return;
    done_ = true;
    if (Map* m = map.Get()) m->UnfreezePlatform();
  }

 private:
  bool done_ = false;
};

class PreviewMarkers : public Renderer {
 public:
  Ref<Map> map;
  PreviewMarkers() {
    sortingLayerName = "Top";
  }
  void Draw(RenderContext& ctx) override {
    Map* m = map.Get();
    if (!m) return;
    const Color you = Color::Rgb255(40, 140, 255, 200), mark = Color(1, 1, 1, 0.85f);
    for (size_t i = 0; i < m->spawnPosition.size(); ++i) {
      // The fighter's hip lands on the spawn point; feet 1 below, head top 0.8 above.
      const Vec3 hip = m->spawnPosition[i]->position();
      const Vec2 feet = ctx.view.WorldToScreen(hip - Vec3(0, 1.0f, 0));
      const Vec2 neck = ctx.view.WorldToScreen(hip + Vec3(0, 0.42f, 0));
      const Vec2 head = ctx.view.WorldToScreen(hip + Vec3(0, 0.6f, 0));
      const Vec2 hp = ctx.view.WorldToScreen(hip);
      const float w = 0.16f * ctx.ppu;
      // The first spawn point is blue, the others red.
      const Color c = i == 0 ? you : Color::Rgb255(235, 64, 52, 200);
      ctx.canvas.Line(feet + Vec2{-0.2f * ctx.ppu, 0}, hp, w, c);
      ctx.canvas.Line(feet + Vec2{0.2f * ctx.ppu, 0}, hp, w, c);
      ctx.canvas.Line(hp, neck, w, c);
      ctx.canvas.FillCircle(head, 0.2f * ctx.ppu, c);
    }
    for (size_t i = 0; i < m->weaponDropPoints.size(); ++i) {
      ctx.canvas.Ring(ctx.view.WorldToScreen(m->GetWeaponDropPosition(static_cast<int>(i))), 0.18f * ctx.ppu, 3, mark);
    }
    ctx.canvas.Line(ctx.view.WorldToScreen(m->GetCrateDropPosition(0)), ctx.view.WorldToScreen(m->GetCrateDropPosition(1)),
                    2, mark.WithAlpha(0.5f));
  }
};

}  // namespace

Map* BuildMapPreview(World& w, int styleID, int mapID, const PreviewOptions& options) {
  gamelayers::Setup();
  BuildArenaScene(w);
  Map* map = BuildMap(w, styleID, mapID);
  // The arena scene is already in the world at this point and is not taken down here.
  if (!map) return nullptr;
  BuildScope scope(w);
  GameObject& g = w.CreateObject("Preview");
  g.AddComponent<PreviewRelease>().map = map;
  if (options.markers) g.AddComponent<PreviewMarkers>().map = map;
  log::Info("Showing arena {}:{} '{}' (level {})", styleID, mapID, map->displayName, map->level);
  return map;
}

// Both halves must be whole, non-negative integers: "2:5" passes, while "2:", "2:5x", "-1:3" and
// "1:2:3" fail. The outputs are written only on success.
bool ParseMapArgument(std::string_view text, int& styleID, int& mapID) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view a = text.substr(0, colon), b = text.substr(colon + 1);
  int s = 0, m = 0;
  auto r1 = std::from_chars(a.data(), a.data() + a.size(), s);
  auto r2 = std::from_chars(b.data(), b.data() + b.size(), m);
  if (a.empty() || b.empty() || r1.ec != std::errc() || r1.ptr != a.data() + a.size() || r2.ec != std::errc() ||
      r2.ptr != b.data() + b.size() || s < 0 || m < 0) {
    return false;
  }
  styleID = s;
  mapID = m;
  return true;
}

}  // namespace rb::arena
