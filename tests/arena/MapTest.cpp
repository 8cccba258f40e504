// The map and the scene around it: spawn points, freezing, backgrounds, weathers, the
// borders, screen fitting, ground strips, decorations and reading layouts.
#include <gtest/gtest.h>

#include "ArenaTestSupport.h"
#include "arena/ArenaUtil.h"
#include "arena/BackgroundController.h"
#include "arena/CreateEdge.h"
#include "arena/Ground.h"
#include "arena/Map.h"
#include "arena/MapBuilder.h"
#include "arena/MapLayout.h"
#include "arena/MapPreview.h"
#include "arena/ScreenFit.h"
#include "arena/WeatherSelector.h"
#include "core/Log.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"

namespace rb {
namespace {

// Builds small scenes by hand in a test world, pokes one arena component at a time and compares
// the result with numbers worked out from the setup. Order matters in most cases: objects and
// fields are set up first, then either one frame is stepped so that a map starts, or the component
// is called or read directly. The screen-dependent cases first make a camera of a chosen pixel
// size, from which the borders and the scaling take their measures. The layout and argument
// parsing cases at the end need no world, just text in and values or log lines out.
class MapTest : public test::ArenaWorld {
 protected:
  // A main camera showing a screen of the given pixel size.
  Camera& ScreenCamera(float w, float h, float size = 5.6f) {
    // The width parameter hides the fixture's world pointer of the same name, hence the explicit
    // this.
    GameObject& g = this->w->CreateObject("Main Camera");
    g.transform().SetPosition({-10, 3.2f, 0});
    auto& cam = g.AddComponent<Camera>();
    cam.orthographicSize = size;
    cam.SetScreenSize(w, h);
    return cam;
  }
};

// A freezable piece that counts what it was told.
struct CountingPiece : Component, IFreezablePlatform {
  // Separate counters let a test tell a piece that was never reached from one frozen and released
  // equally often.
  int freezes = 0, releases = 0;
  void Freeze() override { ++freezes; }
  void Unfreeze() override { ++releases; }
};

// The map stands at z 5 and the point at local (0, 2.5, -3), so the world point is (0, 2.5, 2) and
// the answer, one lower, (0, 1.5, 2). A null entry, an index past the end and a negative index all
// give the origin instead of failing.
TEST_F(MapTest, SpawnPositionIsOneBelowTheAuthoredPointAndTheOriginWhenMissing) {
  GameObject& root = w->CreateObject("map");
  root.transform().SetPosition({0, 0, 5});
  Map& m = root.AddComponent<Map>();
  GameObject& sp = w->CreateObject("sp", &root.transform());
  sp.transform().SetLocalPosition({0, 2.5f, -3});
  m.spawnPosition = {&sp.transform(), nullptr};
  EXPECT_EQ(m.GetSpawnPosition(0), Vec3(0, 1.5f, 2));
  EXPECT_EQ(m.GetSpawnPosition(1), Vec3());
  EXPECT_EQ(m.GetSpawnPosition(4), Vec3());
  EXPECT_EQ(m.GetSpawnPosition(-1), Vec3());
}

TEST_F(MapTest, StartFreezesPiecesFoundOnceAndLaterPiecesAreLeftOut) {
  GameObject& root = w->CreateObject("map");
  Map* m = nullptr;
  CountingPiece* a = nullptr;
  {
    BuildScope scope(*w);
    m = &root.AddComponent<Map>();
    GameObject& child = w->CreateObject("child", &root.transform());
    // Placed two levels down, so the map has to search its whole subtree and not just its direct
    // children.
    a = &w->CreateObject("grandchild", &child.transform()).AddComponent<CountingPiece>();
  }
  Steps(1);  // the map starts: it freezes what it holds
  EXPECT_EQ(a->freezes, 1);
  // Added after the map has gathered its pieces. The explicit release and freeze below therefore
  // reach the first piece, bringing it to two freezes counting the one at start, and leave this
  // one at zero.
  auto& late = w->CreateObject("late", &root.transform()).AddComponent<CountingPiece>();
  m->UnfreezePlatform();
  m->FreezePlatform();
  EXPECT_EQ(a->releases, 1);
  EXPECT_EQ(a->freezes, 2);
  EXPECT_EQ(late.freezes + late.releases, 0);
}

TEST_F(MapTest, AMapWithoutFreezablePiecesFreezesAndReleasesQuietly) {
  log::Capture cap;
  // No frame is stepped, so both calls come before the map has started and must cope with an empty
  // list without logging.
  Map& m = w->CreateObject("map").AddComponent<Map>();
  m.FreezePlatform();
  m.UnfreezePlatform();
  EXPECT_TRUE(m.freezablePlatforms().empty());
  EXPECT_TRUE(cap.Text().empty());
}

TEST_F(MapTest, SetBGShowsExactlyOneBackground) {
  auto& bc = w->CreateObject("bgs").AddComponent<BackgroundController>();
  for (int i = 0; i < 3; ++i) bc.bgs.push_back(&w->CreateObject("bg"));
  // With three backgrounds the valid ids are 0 to 2. An id past the end (3 or 99) falls back to
  // background 0, while a negative one hides them all and reports -1. The cases run on the same
  // controller, so each also checks that the one shown before is switched off.
  struct Case {
    int id, shown;
  } cases[] = {{1, 1}, {2, 2}, {3, 0}, {99, 0}, {0, 0}, {-1, -1}};
  for (const Case& c : cases) {
    bc.SetBG(c.id);
    EXPECT_EQ(bc.ShownBG(), c.shown) << "SetBG(" << c.id << ")";
    int active = 0;
    for (GameObject* g : bc.bgs) active += g->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, c.shown < 0 ? 0 : 1) << "SetBG(" << c.id << ")";
  }
}

TEST_F(MapTest, MapStartShowsItsBackgroundAndOneOfItsStylesWeathers) {
  auto& bc = w->CreateObject("bgs").AddComponent<BackgroundController>();
  auto& ws = w->CreateObject("weathers").AddComponent<WeatherSelector>();
  for (int i = 0; i < 4; ++i) {
    bc.bgs.push_back(&w->CreateObject("bg"));
    ws.weathers.push_back(&w->CreateObject("weather"));
  }
  // Clears the weather first, so that whatever is shown after the step was chosen by the map's
  // start.
  ws.DisableWeather();
  Map& m = w->CreateObject("map").AddComponent<Map>();
  m.backgroundID = 2;
  // With four weathers the valid indices are 0 to 3, which leaves 3 as the one possible outcome
  // even where the choice is random.
  m.weatherIDs = {3, 7};  // 7 does not exist
  Steps(1);
  EXPECT_EQ(bc.ShownBG(), 2);
  EXPECT_EQ(ws.ShownWeather(), 3);
}

TEST_F(MapTest, NextWeatherCyclesAndRandomWeatherShowsOne) {
  auto& ws = w->CreateObject("weathers").AddComponent<WeatherSelector>();
  for (int i = 0; i < 3; ++i) ws.weathers.push_back(&w->CreateObject("weather"));
  // The first call shows index 0, not 1, because nothing has been chosen yet; after index 2 the
  // cycle wraps round.
  for (int expected : {0, 1, 2, 0, 1}) {
    ws.NextWeather();
    EXPECT_EQ(ws.ShownWeather(), expected);
    int active = 0;
    for (GameObject* g : ws.weathers) active += g->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
  }
  ws.SetRandomWeather();
  EXPECT_GE(ws.ShownWeather(), 0);
  ws.DisableWeather();
  EXPECT_EQ(ws.ShownWeather(), -1);
}

TEST_F(MapTest, BordersFrameTheCameraViewAndTheFloorKills) {
  Camera& cam = ScreenCamera(1280, 720);
  GameObject& g = w->CreateObject("CreateEdge");
  g.transform().SetPosition({0, 3.2f, 0});
  auto& edge = g.AddComponent<CreateEdge>();
  edge.camera = &cam;
  EXPECT_EQ(CreateEdge::gInstance(), &edge);
  // Half the view in world units: 5.6 high and 5.6 * 16 / 9, about 9.96, wide.
  const float hw = 5.6f * 1280.0f / 720.0f, hh = 5.6f;
  EXPECT_NEAR(edge.screenSize.x, hw, 1e-3f);
  EXPECT_NEAR(edge.screenSize.y, hh, 1e-3f);
  // Positions are relative to the edge object, and screen left is +z. The walls are 4 thick and
  // centred 2 beyond the view, so their inner faces lie exactly on its sides. Floor and ceiling
  // are centred at 1.25 * 5.6 + 2 = 9, so their inner faces lie 7 from the middle, 1.4 out of
  // view. The walls reach 8.4 up and down, past those faces, which leaves no gap at the corners.
  struct Case {
    GameObject* border;
    const char* name;
    Vec3 scale, pos;
  } cases[] = {
      {edge.leftCollider, "Left", {100, 3 * hh, 4}, {0, 0, hw + 2}},
      {edge.rightCollider, "Right", {100, 3 * hh, 4}, {0, 0, -(hw + 2)}},
      {edge.topCollider, "Top", {100, 4, 2 * (hw + 4)}, {0, 1.25f * hh + 2, 0}},  // over the walls' tops
      {edge.bottomCollider, "Bottom", {100, 4, 2 * hw}, {0, -(1.25f * hh + 2), 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.border);
    EXPECT_EQ(c.border->name, c.name);
    EXPECT_EQ(c.border->layer(), gamelayers::kBorder);
    EXPECT_EQ(c.border->tag, std::string(c.name) == "Bottom" ? "KillOnTouch" : "Untagged");
    EXPECT_LT(Vec3::Distance(c.border->transform().localScale(), c.scale), 1e-3f) << c.name;
    EXPECT_LT(Vec3::Distance(c.border->transform().localPosition(), c.pos), 1e-3f) << c.name;
  }
  // Something falling off the arena lands on the killing floor.
  GameObject& ball = w->CreateObject("ball");
  // The edge object is at height 3.2, so the floor's top is at 3.2 - 7 = -3.8 and the ball comes
  // to rest with its centre near -3.5, within the ray's reach of 2.
  ball.transform().SetPosition({0, 0, 0});
  ball.AddComponent<SphereCollider>().radius = 0.3f;
  ball.AddComponent<Rigidbody>();
  RunSeconds(2);
  RaycastHit hit;
  ASSERT_TRUE(w->physics().Raycast(ball.transform().position(), Vec3::Down(), hit, 2));
  EXPECT_EQ(hit.collider->gameObject().tag, "KillOnTouch");
}

TEST_F(MapTest, AdvertisementBlockerIsMadeOnceThenShownOrHidden) {
  Camera& cam = ScreenCamera(1280, 720);
  GameObject& g = w->CreateObject("CreateEdge");
  auto& edge = g.AddComponent<CreateEdge>();
  edge.camera = &cam;
  // The panel covers the bottom-right quarter of the screen.
  auto viewport = [](const Vec3& p, const void*) { return Vec2{p.x, p.y}; };
  CreateEdge::PanelRect r{{{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {1, 0.5f, 0}, {1, 0, 0}}};
  edge.UpdateBlockNative(r, viewport, nullptr, true);
  GameObject* b = edge.blockNativeCollider;
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name, "UI_Blocker");
  EXPECT_TRUE(b->activeSelf());
  const float s = 5.6f, a = 1280.0f / 720.0f;
  // Half of a view 11.2 high and about 19.9 wide gives a box 5.6 by 9.96. Its centre is a quarter
  // of the view below and to the right of the middle, at y -2.8 and z -4.98.
  auto* box = b->GetComponent<BoxCollider>();
  EXPECT_NEAR(box->size.y, s, 1e-3f);
  EXPECT_NEAR(box->size.z, s * a, 1e-3f);
  EXPECT_NEAR(b->transform().localPosition().y, -s / 2, 1e-3f);
  EXPECT_NEAR(b->transform().localPosition().z, -s * a / 2, 1e-3f);  // screen right is -z
  // Hiding must keep the same object and just deactivate it; a second blocker would leave the
  // first one in the scene.
  edge.UpdateBlockNative(r, viewport, nullptr, false);
  EXPECT_EQ(edge.blockNativeCollider, b);
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(MapTest, TabletScalingShrinksOnlyOnNarrowerScreens) {
  struct Case {
    // The factor is the screen's aspect over 16:9, capped at 1. For 1024x768 that is 1.333 / 1.778
    // = 0.75, so a scale of 2 becomes 1.5; 1440x720 would give 1.125 and stays at 1.
    float w, h, scale;
  } cases[] = {{1024, 768, 0.75f}, {1280, 720, 1.0f}, {1440, 720, 1.0f}};
  for (const Case& c : cases) {
    Camera& cam = ScreenCamera(c.w, c.h);
    GameObject& g = w->CreateObject("scaled");
    // Set before the component is added, since the result is read without stepping a frame and
    // must multiply the scale already there.
    g.transform().SetLocalScale({2, 2, 2});
    g.AddComponent<ScaleOnTabletDevice>();
    EXPECT_NEAR(g.transform().localScale().x, 2 * c.scale, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(g.transform().localScale().z, 2 * c.scale, 1e-4f) << c.w << "x" << c.h;
    w->DestroyImmediate(&g);
    // The camera goes too, so that the next case measures its own screen and not this one.
    w->DestroyImmediate(&cam.gameObject());
  }
}

// A ground piece 6 x 1 with a strip sprite 1 wide and 0.2 high as its child.
struct GroundFixture {
  StaticGround* ground;
  Land* land;
};
// The whole piece is put together inside one build scope, with autoLand set and the strip attached
// before it closes. The callers read the strip's place straight after the return, without stepping
// a frame, so the fitting has to be done by then.
GroundFixture MakeGround(World& w, bool autoLand) {
  BuildScope scope(w);
  GameObject& g = w.CreateObject("ground");
  g.AddComponent<BoxCollider>().size = {6, 1, 4};
  g.AddComponent<SpriteRenderer>().ownSprite = shapes::Rect({6, 1}, Color::White());
  auto& sg = g.AddComponent<StaticGround>();
  sg.autoLand = autoLand;
  GameObject& l = w.CreateObject("land", &g.transform());
  // Deliberately out of place, so that a moved strip and an untouched one can be told apart.
  l.transform().SetLocalPosition({1, 2, 0});
  l.AddComponent<SpriteRenderer>().ownSprite = shapes::Rect({1, 0.2f}, Color::White());
  auto& land = l.AddComponent<Land>();
  land.offsetY = -0.05f;
  return {&sg, &land};
}

// The piece is 1 high, so its top edge is at 0.5 and the strip's offset of -0.05 puts it at 0.45,
// centred at x 0. Its width becomes 6 plus 0.3 of overhang, while its height stays 0.2. With
// autoLand off it keeps its authored place and its width of 1.
TEST_F(MapTest, GroundStripSitsOnTheTopEdgeAndOverhangsUnlessAutoLandIsOff) {
  GroundFixture on = MakeGround(*w, true);
  {
    Transform& t = on.land->transform();
    EXPECT_NEAR(t.localPosition().x, 0, 1e-5f);
    EXPECT_NEAR(t.localPosition().y, 0.5f - 0.05f, 1e-5f);
    Vec2 s = SpriteLocalSize(on.land->_spriteRenderer);
    EXPECT_NEAR(s.x, 6.3f, 1e-4f);
    EXPECT_NEAR(s.y, 0.2f, 1e-4f);
    EXPECT_EQ(on.ground->GetLand(), on.land);
  }
  GroundFixture off = MakeGround(*w, false);
  EXPECT_EQ(off.land->transform().localPosition(), Vec3(1, 2, 0));
  EXPECT_NEAR(SpriteLocalSize(off.land->_spriteRenderer).x, 1.0f, 1e-4f);
}

TEST_F(MapTest, DecorationsTakeTheirLayerColourAndPlaceOnTheStrip) {
  GameObject& land = w->CreateObject("land");
  land.AddComponent<Land>();
  struct Case {
    DecorType type;
    const char* layer;
    float grey, y, z;
  } cases[] = {{DecorType::Front, "Foreground", 1.0f, -0.05f, -1}, {DecorType::Back, "Ground", 0.6f, 0.05f, 1}};
  for (const Case& c : cases) {
    GameObject& g = w->CreateObject("decor", &land.transform());
    // Of this placement just the x of 0.7 survives: the height and depth are replaced by the
    // type's own and the tilt is reset, so a decoration can be slid along the strip but not lifted
    // off it.
    g.transform().SetLocalPosition({0.7f, 3, 0});
    g.transform().SetLocalRotation(Quat::Euler(0, 0, 30));
    auto& sr = g.AddComponent<SpriteRenderer>();
    auto& d = g.AddComponent<Decor>();
    d.type = c.type;
    d.SetDecor();
    EXPECT_EQ(sr.sortingLayerName, c.layer);
    EXPECT_FLOAT_EQ(sr.color.r, c.grey);
    EXPECT_EQ(g.transform().localPosition(), Vec3(0.7f, c.y, c.z));
    EXPECT_EQ(g.transform().localRotation(), Quat::Identity());
  }
}

TEST_F(MapTest, AutoBoxFitsTheColliderToTheSprite) {
  GameObject& g = w->CreateObject("fitted");
  auto& box = g.AddComponent<BoxCollider>();
  g.AddComponent<SpriteRenderer>().ownSprite = shapes::Rect({2, 0.5f}, Color::White());
  auto& fit = g.AddComponent<AutoBox>();
  fit.center = {0, 0.1f, 0};
  fit.offset = {0.2f, -0.1f};
  fit.SetAutoBox();
  EXPECT_EQ(box.center, Vec3(0, 0.1f, 0));
  EXPECT_NEAR(box.size.x, 2.2f, 1e-5f);
  EXPECT_NEAR(box.size.y, 0.4f, 1e-5f);
  EXPECT_EQ(box.size.z, 10);
}

// A piece is dropped when it cannot be placed or recognised: the unknown type, the saw without a
// position and the bare 7. A bad size or angle is repaired instead, so three of the six remain, in
// their order. Of the spawns "x" is dropped and the list filled up to four, the good ones keeping
// their places.
TEST(MapLayout, BadPiecesAreLoggedAndSkippedAndMissingSpawnsRepaired) {
  log::Capture cap;
  auto j = nlohmann::json::parse(R"({
    "spawns": [[0, 2], [1, 2], "x"],
    "crateLine": [[0, 9]],
    "pieces": [
      {"type": "ground", "pos": [0, -1], "size": [10, 2]},
      {"type": "lava-fountain", "pos": [0, 0]},
      {"type": "saw"},
      {"type": "platform", "pos": [1, 2], "size": [-1, 1]},
      {"type": "spikes", "pos": [1, 2], "angle": "up"},
      7
    ]})");
  auto m = arena::ParseLayout(j, "test.json");
  ASSERT_TRUE(m);
  ASSERT_EQ(m->pieces.size(), 3u);
  EXPECT_EQ(m->pieces[1].size, Vec2(1, 1));   // repaired size
  EXPECT_EQ(m->pieces[2].angle, 0);           // repaired angle
  EXPECT_EQ(m->spawns.size(), 4u);
  EXPECT_EQ(m->spawns[1], Vec2(1, 2));
  for (const char* said : {"unknown type 'lava-fountain'", "no [x, y] 'pos'", "not an [x, y] point", "spawn points",
                           "crateLine", "size that is not", "angle that is not"}) {
    EXPECT_TRUE(cap.Contains(said)) << said << "\n" << cap.Text();
  }
  // A document that is not an object at all yields no layout, and the log names the file it came
  // from.
  EXPECT_FALSE(arena::ParseLayout(nlohmann::json::array(), "list.json"));
  EXPECT_TRUE(cap.Contains("list.json"));
}

// The failure is a null map plus a log line with the style and id, so callers have to check the
// result before using it.
TEST_F(MapTest, AMissingLayoutBuildsNothing) {
  log::Capture cap;
  EXPECT_EQ(arena::BuildMap(*w, 0, 999), nullptr);
  EXPECT_TRUE(cap.Contains("0:999"));
}

TEST(MapPreviewArgument, ReadsStyleAndId) {
  // Both start at -1, a value no valid argument can give, so the checks below prove that the
  // parser wrote them.
  int s = -1, id = -1;
  EXPECT_TRUE(arena::ParseMapArgument("3:12", s, id));
  EXPECT_EQ(s, 3);
  EXPECT_EQ(id, 12);
  // Covers a missing separator, either side empty or not a number, a negative style, a third part
  // and empty text. Just the refusal is checked, not what the two outputs hold afterwards.
  for (const char* bad : {"3", ":1", "1:", "a:1", "1:b", "-1:2", "1:2:3", ""}) {
    EXPECT_FALSE(arena::ParseMapArgument(bad, s, id)) << bad;
  }
}

}  // namespace
}  // namespace rb
