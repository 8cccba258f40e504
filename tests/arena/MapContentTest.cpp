// Every shipped arena: it builds, four fighters have solid ground under their spawn points,
// weapon drops and the crate line are inside the borders, every piece kind appears at
// least twice across the set, and each style has a gentle arena. With RB_ARENA_PNG_DIR set
// it also saves a picture of every arena there, to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "ArenaTestSupport.h"
#include "arena/ArenaScene.h"
#include "arena/ArenaStyle.h"
#include "arena/BackgroundArt.h"
#include "arena/BackgroundController.h"
#include "arena/Chains.h"
#include "arena/Conveyor.h"
#include "arena/CreateEdge.h"
#include "arena/DynamicGround.h"
#include "arena/LaserTurret.h"
#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "arena/MapLayout.h"
#include "arena/MapPreview.h"
#include "arena/MovingPlatform.h"
#include "arena/Saw.h"
#include "arena/SpikeStrip.h"
#include "arena/Spring.h"
#include "arena/UnstablePlatform.h"
#include "arena/WeatherSelector.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "engine/render/Image.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/SceneManager.h"

namespace rb {
namespace {

struct MapId {
  int style, id;
};

std::vector<MapId> AllMaps() {
  std::vector<MapId> out;
  for (int s = 0; s < arena::kStyleCount; ++s) {
    for (int id : arena::LayoutIds(s)) out.push_back({s, id});
  }
  return out;
}

// The registry's pools (content/GameManager.json) are the arenas the rotation draws from.
TEST(MapContent, PoolsListEveryLayoutAndEachStyleHasAGentleArena) {
  auto registry = resources::LoadJson("GameManager");
  ASSERT_TRUE(registry);
  ASSERT_EQ((*registry)["mapPools"].size(), 5u);
  for (int s = 0; s < arena::kStyleCount; ++s) {
    std::vector<int> listed;
    for (const auto& m : (*registry)["mapPools"][s]) {
      listed.push_back(m["id"].get<int>());
      EXPECT_EQ(m["layout"], "maps/" + std::to_string(s) + "/" + std::to_string(listed.back()));
    }
    EXPECT_EQ(listed, arena::LayoutIds(s)) << "style " << s;
    EXPECT_GE(listed.size(), 3u) << "style " << s;
    int gentlest = 99, hardest = 0;
    for (int id : listed) {
      auto m = arena::LoadLayout(s, id);
      ASSERT_TRUE(m);
      gentlest = std::min(gentlest, m->level);
      hardest = std::max(hardest, m->level);
    }
    EXPECT_EQ(gentlest, 1) << "style " << s << " needs a gentle arena";
    EXPECT_GT(hardest, 1) << "style " << s << " needs harder arenas too";
  }
}

TEST(MapContent, EveryPieceKindAppearsTwiceAndLayoutsReadCleanly) {
  std::map<std::string, int> kinds;
  for (MapId m : AllMaps()) {
    log::Capture cap;
    auto layout = arena::LoadLayout(m.style, m.id);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(cap.Text().empty()) << m.style << ":" << m.id << " logged:\n" << cap.Text();
    std::set<std::string> here;
    for (const auto& p : layout->pieces) {
      std::string k = p.type;
      if (k == "falling" && p.Flag("selfArming", false)) k = "falling/selfArming";
      if (p.data.contains("move") && (k == "platform" || k == "ground")) k = "mover";
      here.insert(k);
    }
    for (const auto& k : here) ++kinds[k];
  }
  for (const char* k : {"conveyor", "mover", "spring", "falling", "falling/selfArming", "block", "saw", "spikes",
                        "chain", "hot", "laser"}) {
    EXPECT_GE(kinds[k], 2) << k;
  }
}

// A platform that travels leaves either no room between itself and the solid pieces above
// and below its path or room for a fighter lying flat: a body caught in a narrower gap is
// crushed between the moving and the fixed piece, which the physics cannot resolve.
TEST(MapContent, MovingPlatformsNeverCloseToACrushingGap) {
  constexpr float kRoomToLie = 1.1f;
  for (MapId m : AllMaps()) {
    auto layout = arena::LoadLayout(m.style, m.id);
    ASSERT_TRUE(layout);
    for (const auto& mover : layout->pieces) {
      if (mover.type != "platform" && mover.type != "ground") continue;
      if (!mover.data.contains("move")) continue;
      const Vec2 from = mover.pos;
      const Vec2 end{mover.data["move"]["to"][0].get<float>(), mover.data["move"]["to"][1].get<float>()};
      for (const auto& fixed : layout->pieces) {
        if (&fixed == &mover || (fixed.type != "ground" && fixed.type != "platform" && fixed.type != "wall")) continue;
        if (fixed.data.contains("move")) continue;
        for (int i = 0; i <= 40; ++i) {
          const Vec2 at = from + (end - from) * (static_cast<float>(i) / 40.0f);
          if (std::fabs(at.x - fixed.pos.x) >= (mover.size.x + fixed.size.x) / 2) continue;
          const float below = (at.y - mover.size.y / 2) - (fixed.pos.y + fixed.size.y / 2);
          const float above = (fixed.pos.y - fixed.size.y / 2) - (at.y + mover.size.y / 2);
          for (float gap : {below, above}) {
            EXPECT_FALSE(gap > 0.01f && gap < kRoomToLie)
                << m.style << ":" << m.id << " platform from (" << from.x << ", " << from.y << ") comes within " << gap
                << " of the piece at (" << fixed.pos.x << ", " << fixed.pos.y << ")";
          }
        }
      }
    }
  }
}

class MapContentWorld : public test::ArenaWorld {};

// Four spawn points over solid ground within reach below, drop points and the crate line
// inside the borders (which are built from the match camera, as in a match) on every
// screen shape.
TEST_F(MapContentWorld, SpawnPointsStandOverGroundAndDropsAreInsideTheBorders) {
  arena::ArenaScene scene = arena::BuildArenaScene(*w);
  ASSERT_TRUE(scene.edge);
  const Vec2 half = scene.edge->screenSize;
  const float camY = arena::kCameraPosition.y;
  for (MapId id : AllMaps()) {
    SCOPED_TRACE(std::to_string(id.style) + ":" + std::to_string(id.id));
    Map* m = arena::BuildMap(*w, id.style, id.id);
    ASSERT_TRUE(m);
    Steps(2);
    ASSERT_EQ(m->spawnPosition.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      Vec3 p = m->spawnPosition[i]->position();
      RaycastHit hit;
      ASSERT_TRUE(w->physics().Raycast(p, Vec3::Down(), hit, 3.0f)) << "spawn " << i << " has nothing below";
      EXPECT_TRUE(hit.collider->gameObject().CompareTag("Ground")) << "spawn " << i << " over " << hit.collider->gameObject().name;
      EXPECT_GT(hit.distance, 1.0f) << "spawn " << i << " is too close to the ground for a hip";
      EXPECT_LT(std::fabs(p.z), half.x - 0.5f) << "spawn " << i;
      // The fighter placed there (hip on the point: feet 1 below, head top 0.8 above) is
      // inside nothing.
      std::vector<Collider*> inside;
      w->physics().OverlapBox(p - Vec3(0, 0.1f, 0), {0.4f, 0.9f, 0.3f}, Quat::Identity(), inside,
                              LayerMask::Everything(), TriggerQuery::Ignore);
      for (Collider* c : inside) ADD_FAILURE() << "spawn " << i << " overlaps " << c->gameObject().name;
    }
    ASSERT_GE(m->weaponDropPoints.size(), 1u);
    std::vector<Vec3> drops;
    for (int i = 0; i < static_cast<int>(m->weaponDropPoints.size()); ++i) drops.push_back(m->GetWeaponDropPosition(i));
    drops.push_back(m->GetCrateDropPosition(0));
    drops.push_back(m->GetCrateDropPosition(1));
    for (const Vec3& d : drops) {
      EXPECT_LT(std::fabs(d.z), half.x - 0.3f);
      // Under the ceiling even on a 2:1 screen, where the view is lowest.
      const float wideHalfH = arena::kCameraSize * (16.0f / 9.0f) / 2.0f;
      EXPECT_LT(d.y, camY + 1.25f * wideHalfH);
      EXPECT_GT(d.y, camY - half.y);
    }
    w->DestroyImmediate(&m->gameObject());
  }
}

// Whatever runs first, a placed arena holds every piece still until the wave releases it,
// and freezing it again stops them all.
TEST_F(MapContentWorld, ArenasStartHeldStillAndTheWaveReleasesEveryPiece) {
  for (MapId id : AllMaps()) {
    SCOPED_TRACE(std::to_string(id.style) + ":" + std::to_string(id.id));
    Map* m = arena::BuildMap(*w, id.style, id.id);
    ASSERT_TRUE(m);
    Steps(3);
    auto running = [&](bool expect) {
      std::vector<Component*> all;
      m->gameObject().GetComponentsInChildren<Component>(all, true);
      int pieces = 0;
      for (Component* c : all) {
        bool on;
        if (auto* p = dynamic_cast<SpikeStrip*>(c)) on = p->m_Started;
        else if (auto* p = dynamic_cast<Saw*>(c)) on = p->start;
        else if (auto* p = dynamic_cast<LaserTurret*>(c)) on = p->_isStart;
        else if (auto* p = dynamic_cast<MovingPlatform*>(c)) on = p->isStart;
        else if (auto* p = dynamic_cast<Conveyor*>(c)) on = p->isStart;
        else if (auto* p = dynamic_cast<Spring*>(c)) on = p->canInteract;
        else if (auto* p = dynamic_cast<UnstablePlatform*>(c)) on = !p->tryingToDrop;
        else if (auto* p = dynamic_cast<DynamicGround*>(c)) on = !p->_rigidbody->isKinematic;
        else if (auto* p = dynamic_cast<Chains*>(c)) on = !p->_rigidbodies.front()->isKinematic;
        else continue;
        ++pieces;
        EXPECT_EQ(on, expect) << c->TypeName() << " on " << c->gameObject().name;
      }
      return pieces;
    };
    EXPECT_GT(running(false), 0);
    m->UnfreezePlatform();
    Steps(2);
    running(true);
    m->FreezePlatform();
    running(false);
    w->DestroyImmediate(&m->gameObject());
  }
}

// Renders every arena; the frames of different styles must differ, and with
// RB_ARENA_PNG_DIR set they are saved as style_id.png (RB_ARENA_PNG_SIZE=1024x768 picks
// another screen shape).
TEST(MapPreview, RendersEveryArenaWithItsStylesBackground) {
  AppConfig cfg;
  cfg.headless = true;
  cfg.width = 1280;
  cfg.height = 720;
  if (const char* size = std::getenv("RB_ARENA_PNG_SIZE")) std::sscanf(size, "%dx%d", &cfg.width, &cfg.height);
  Application app(cfg);
  ASSERT_TRUE(app.Init());
  const char* dir = std::getenv("RB_ARENA_PNG_DIR");
  std::map<int, uint32_t> topLeftByStyle;
  for (MapId id : AllMaps()) {
    Map* built = nullptr;
    app.world().scenes().Register("Preview " + std::to_string(id.style) + ":" + std::to_string(id.id),
                                  [&](World& w) { built = arena::BuildMapPreview(w, id.style, id.id, {.markers = dir != nullptr}); });
    app.world().scenes().LoadScene("Preview " + std::to_string(id.style) + ":" + std::to_string(id.id));
    for (int f = 0; f < 90; ++f) app.StepFrame(1.0f / 60.0f, f >= 87);
    ASSERT_TRUE(built);
    ASSERT_TRUE(BackgroundController::gInstance());
    EXPECT_EQ(BackgroundController::gInstance()->ShownBG(), id.style);
    // The scenery is drawn once into its cache, then only copied.
    auto* art = BackgroundController::gInstance()->bgs[id.style]->GetComponent<BackgroundArt>();
    ASSERT_TRUE(art);
    EXPECT_EQ(art->paintCount(), 1);
    ASSERT_TRUE(WeatherSelector::gInstance());
    EXPECT_GE(WeatherSelector::gInstance()->ShownWeather(), 0);
    Image img;
    ASSERT_TRUE(app.render()->ReadFrame(img));
    topLeftByStyle[id.style] = img.Argb(20, 20);
    if (dir) {
      std::filesystem::create_directories(dir);
      app.SaveScreenshot(std::string(dir) + "/" + std::to_string(id.style) + "_" + std::to_string(id.id) + ".png");
    }
  }
  std::set<uint32_t> skies;
  for (auto& [s, px] : topLeftByStyle) skies.insert(px);
  EXPECT_EQ(skies.size(), topLeftByStyle.size()) << "two styles share a sky colour";
}

}  // namespace
}  // namespace rb
