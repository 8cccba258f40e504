/*
 * Turns a map layout into scene objects under one root that carries the Map component. BuildMap
 * loads the layout and hands it to BuildMapFromLayout, which sends each piece to the builder for
 * its type and then adds the spawn, weapon and crate markers. The builders share a Ctx with the
 * world, root, style and a running seed, clamp many of the numbers they read, and wire components
 * together through raw pointers. Ground pieces and saws can also be given a mover, which needs a
 * holder object placed at the piece's position.
 */
#include "arena/MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "arena/ArenaStyle.h"
#include "arena/ArenaUtil.h"
#include "arena/Chains.h"
#include "arena/Conveyor.h"
#include "arena/DynamicGround.h"
#include "arena/Ground.h"
#include "arena/LaserTurret.h"
#include "arena/Map.h"
#include "arena/MapLayout.h"
#include "arena/MovingPlatform.h"
#include "arena/PieceArt.h"
#include "arena/Saw.h"
#include "arena/SpikeStrip.h"
#include "arena/Spring.h"
#include "arena/TouchDamage.h"
#include "arena/UnstablePlatform.h"
#include "core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AudioSource.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"
#include "fight/GameLayers.h"

namespace rb::arena {

namespace {

constexpr float kDepth = 4;  // collider thickness along the depth axis
// Leaves a body free to move in y and z and to turn about x, which is the play plane, since x is
// depth in the scene.
constexpr uint8_t kPlanar = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;

// What the builders of one map share. It holds references, so the world, root, style and layout
// must outlive it; only the seed changes, once per piece, so that neighbouring pieces get
// different art.
struct Ctx {
  World& w;
  Transform& root;
  const ArenaStyle& style;
  const MapLayout& layout;
  int seed = 1;
};

// Flat turns the object so that its own x and y lie in the play plane and its z is depth. Children
// and colliders of a flat object can then be placed in plain layout axes, without PlanePoint.
GameObject& FlatObject(Ctx& c, Transform& parent, const std::string& name, Vec2 pos, float angle) {
  GameObject& g = c.w.CreateObject(name, &parent);
  g.transform().SetLocalPosition(PlanePoint(pos));
  g.transform().SetLocalRotation(Flat(angle));
  return g;
}

// The sprite may be null here: land strips and decorations need their renderer first and fill in
// ownSprite afterwards.
SpriteRenderer& AddSprite(GameObject& g, std::shared_ptr<VectorSprite> s, const char* layer, int order = 0) {
  auto& sr = g.AddComponent<SpriteRenderer>();
  sr.ownSprite = std::move(s);
  sr.sortingLayerName = layer;
  sr.sortingOrder = order;
  // Ground art that stays put is drawn once into the scenery picture; pieces that move
  // (lifts, falling platforms, crates) drop out of it by themselves while they move.
  sr.cacheAsScenery = std::string_view(layer) == "Ground";
  return sr;
}

BoxCollider& AddBox(GameObject& g, Vec2 size, Vec2 center = {}) {
  auto& b = g.AddComponent<BoxCollider>();
  b.size = {size.x, size.y, kDepth};
  b.center = {center.x, center.y, 0};
  return b;
}

AudioSource& AddSound(GameObject& g, const char* clip, bool loop = false) {
  auto& a = g.AddComponent<AudioSource>();
  a.clip = clip;
  a.mixerGroup = "Sound";
  a.loop = loop;
  a.volume = loop ? 0.35f : 0.8f;
  return a;
}

// A thin dark line showing where a moving piece travels.
void Track(Ctx& c, Vec2 a, Vec2 b) {
  // Parented to the root and not to the moving piece, so the line stays still and its ends are
  // plain layout coordinates.
  GameObject& g = c.w.CreateObject("Track", &c.root);
  auto& line = g.AddComponent<LineRenderer>();
  line.positions = {PlanePoint(a), PlanePoint(b)};
  line.startWidth = line.endWidth = 0.07f;
  line.SetColors(c.style.outline.WithAlpha(0.45f));
  line.sortingLayerName = "Default";
  line.sortingOrder = -5;
}

// Wraps `piece` (already under `holder`) in a back-and-forth mover when the piece asks
// for one with "move": {"to": [x, y], "time": s, "delay": s}.
void MaybeMove(Ctx& c, const PieceDef& p, GameObject& holder, GameObject& piece) {
  auto it = p.data.find("move");
  if (it == p.data.end()) return;
  if (!it->is_object()) {
    log::Warn("{}: a {} has a 'move' that is not an object; it stays put", c.layout.source, p.type);
    return;
  }
  // Wrapping the 'move' object in a PieceDef lets its fields be read with the same Point and
  // Number helpers as a piece's own.
  PieceDef m;
  m.type = p.type + " move";
  m.data = *it;
  auto to = m.Point("to");
  if (!to) {
    log::Warn("{}: a {} moves with no [x, y] 'to'; it stays put", c.layout.source, p.type);
    return;
  }
  // A body the piece already has is reused. It is made kinematic without gravity, so that it goes
  // where the mover takes it and neither falls nor gets pushed.
  auto& body = piece.GetComponent<Rigidbody>() ? *piece.GetComponent<Rigidbody>() : piece.AddComponent<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  auto& d = holder.AddComponent<MovingPlatform>();
  d.mover = &body;
  d.time = std::max(0.2f, m.Number("time", 2));
  d.delay = std::max(0.0f, m.Number("delay", 0));
  GameObject& target = c.w.CreateObject("Target", &holder.transform());
  // The target is local to the holder, which the caller must have placed at p.pos: a piece at (2,
  // 1) moving to (5, 1) gets a target at offset (3, 0). With the holder anywhere else, the path
  // would not match the drawn track.
  target.transform().SetLocalPosition(PlanePoint(*to) - PlanePoint(p.pos));
  d.target = &target.transform();
  Track(c, p.pos, *to);
}

void AddDecorations(Ctx& c, Land& land, float width, int count, bool platform) {
  // Back decorations alternate between these two by even and odd index. The snow and drift styles
  // use pines as the first kind.
  const std::string kinds[2] = {c.style.decorKind == "snow" || c.style.decorKind == "drift" ? "pine" : c.style.decorKind,
                                platform ? "grass" : "rock"};
  for (int i = 0; i < count; ++i) {
    // Indices 2, 5, 8 and so on stand in front, the rest behind.
    const bool front = i % 3 == 2;
    const std::string& kind = front ? (c.style.decorKind == "grass" ? kinds[0] : std::string("grass")) : kinds[i % 2];
    GameObject& g = c.w.CreateObject("Decor", &land.transform());
    // Each decoration gets the middle of an equal slot: 4 on a strip 12 wide stand at -4.5, -1.5,
    // 1.5 and 4.5. The seed then shifts each by -0.17, 0 or 0.17 so the row looks less regular.
    const float x = -width / 2 + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    g.transform().SetLocalPosition({x + 0.17f * static_cast<float>((c.seed + i) % 3 - 1), 0, 0});
    const float scale = front ? 0.8f : 1.0f + 0.25f * static_cast<float>((c.seed * 7 + i) % 3);
    auto& sr = AddSprite(g, nullptr, "Ground", front ? 0 : -1);
    auto& d = g.AddComponent<Decor>();
    d.type = front ? DecorType::Front : DecorType::Back;
    d.renderer = &sr;
    // Type and renderer must be set before this call, which reads both. It replaces the local y
    // and z but keeps the x chosen above.
    d.SetDecor();
    // Back decorations stand a little behind the strip, a shade darker.
    ArenaStyle dim = c.style;
    if (!front) dim.decor = c.style.decor.Scaled(0.85f);
    // Strips hold at most 24 decorations, fewer than the factor 31, so no two on the strips of one
    // map share a seed.
    sr.ownSprite = art::Decoration(kind, dim, scale, c.seed * 31 + i);
    sr.sortingOrder = front ? 0 : -1;
  }
}

void BuildGround(Ctx& c, const PieceDef& p) {
  const bool platform = p.type == "platform";
  const bool wall = p.type == "wall";
  // A piece with a 'move' gets a holder at its position and sits at the holder's origin; any other
  // hangs directly from the root. The angle goes on the piece and not on the holder, so a tilted
  // piece still travels along its drawn track.
  GameObject& holder = p.data.contains("move") ? c.w.CreateObject(p.type + " path", &c.root) : c.root.gameObject();
  if (&holder != &c.root.gameObject()) holder.transform().SetLocalPosition(PlanePoint(p.pos));
  GameObject& g = &holder == &c.root.gameObject() ? FlatObject(c, c.root, p.type, p.pos, p.angle)
                                                  : FlatObject(c, holder.transform(), p.type, {0, 0}, p.angle);
  g.tag = "Ground";
  AddBox(g, p.size);
  auto& sr = AddSprite(g, art::GroundBody(p.size, c.style, platform || wall, c.seed), "Ground");
  auto& sg = g.AddComponent<StaticGround>();
  sg.spriteRenderer = &sr;
  sg.autoLand = p.Flag("autoLand", true);
  if (!wall && p.Flag("land", true)) {
    GameObject& lg = c.w.CreateObject("Land", &g.transform());
    auto& lsr = AddSprite(lg, nullptr, "Ground", 1);
    auto& land = lg.AddComponent<Land>();
    land._spriteRenderer = &lsr;
    land.offsetY = -art::kLandHeight * 0.25f;
    const ArenaStyle& st = c.style;
    // Land calls this later, whenever it is given a width, so it captures the style itself and not
    // the Ctx, which ends with the build. The style must live as long as the strip.
    land.makeSprite = [&st, platform](float width) { return art::LandStrip(width, st, platform); };
    // Authored place and width, which a ground piece with autoLand off keeps.
    lg.transform().SetLocalPosition({0, p.size.y / 2 + land.offsetY, 0});
    lsr.ownSprite = art::LandStrip(p.size.x, st, platform);
    // Plain ground defaults to one decoration per 3 units of width, rounded down, so 10 units get
    // 3; platforms default to none. A count of zero or less adds nothing.
    int decor = static_cast<int>(p.Number("decor", platform ? 0.0f : std::floor(p.size.x / 3.0f)));
    if (decor > 0) AddDecorations(c, land, p.size.x, std::min(decor, 24), platform);
  }
  MaybeMove(c, p, holder, g);
}

void BuildConveyor(Ctx& c, const PieceDef& p) {
  Vec2 size{std::max(1.0f, p.size.x), std::clamp(p.size.y, 0.3f, 1.2f)};
  GameObject& g = FlatObject(c, c.root, "Conveyor", p.pos, 0);
  AddSprite(g, art::ConveyorBody(size, c.style), "Ground");
  auto& ctl = g.AddComponent<ConveyorController>();
  const bool right = p.Text("carry", "right") != "left";
  ctl.direction = right ? -1 : 1;
  const float speed = std::clamp(p.Number("speed", 2), 0.1f, 12.0f);
  Conveyor* belts[2] = {nullptr, nullptr};
  // Two half-height boxes make up the body: at height 0.8 each is 0.4 high, centred at 0.2 above
  // and below the middle. Their selfDirection values are opposite, as the upper and lower runs of
  // a belt move opposite ways.
  for (int i = 0; i < 2; ++i) {
    GameObject& b = c.w.CreateObject(i == 0 ? "Belt Top" : "Belt Bottom", &g.transform());
    b.tag = "Ground";
    b.transform().SetLocalPosition({0, (i == 0 ? 1.0f : -1.0f) * size.y / 4, 0});
    AddBox(b, {size.x, size.y / 2});
    auto& body = b.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& belt = b.AddComponent<Conveyor>();
    belt.speed = speed;
    belt.selfDirection = i == 0 ? 1 : -1;
    belt.rigid = &body;
    belts[i] = &belt;
  }
  ctl._conveyorTop = belts[0];
  ctl._coveyorBot = belts[1];
  auto& anim = g.AddComponent<ConveyorRenderer>();
  anim.speed = speed;
  // The renderer keeps its frames in six separate fields; this table of their addresses lets the
  // loop below fill them by index.
  GameObject** frames[6] = {&anim.bangchuyen1, &anim.bangchuyen2, &anim.bangchuyen3,
                            &anim.bangchuyen4, &anim.bangchuyen5, &anim.bangchuyen6};
  for (int i = 0; i < 6; ++i) {
    GameObject& f = c.w.CreateObject("Frame" + std::to_string(i + 1), &g.transform());
    // The belt's frames take turns: drawn live, not into the arena's still picture.
    AddSprite(f, art::ConveyorFrame(size, c.style, i, right ? 1 : -1), "Ground", 1).cacheAsScenery = false;
    // Just the first frame starts visible; with all six active they would be drawn on top of each
    // other.
    f.SetActive(i == 0);
    *frames[i] = &f;
  }
  const float gr = size.y * 0.42f;
  for (int i = 0; i < 2; ++i) {
    GameObject& gear = c.w.CreateObject("Gear", &g.transform());
    // The gears are set in from the ends by half the height: a belt 6 long and 0.8 high has them
    // at x -2.6 and 2.6.
    gear.transform().SetLocalPosition({(i == 0 ? -1.0f : 1.0f) * (size.x / 2 - size.y / 2), 0, 0});
    AddSprite(gear, art::Gear(gr, c.style), "Ground", 2);
    (i == 0 ? anim.gear1 : anim.gear2) = &gear.transform();
  }
  ctl._coveyorRenderer = &anim;
}

void BuildSpring(Ctx& c, const PieceDef& p) {
  const float width = std::clamp(p.size.x, 0.5f, 2.0f);
  GameObject& g = FlatObject(c, c.root, "Spring", p.pos, p.angle);
  g.tag = "Ground";
  auto& sr = AddSprite(g, art::SpringBase(width, c.style), "Ground", 1);
  auto& box = AddBox(g, {width, 0.6f}, {0, 0.3f});
  auto& fit = g.AddComponent<AutoBox>();
  fit.box = &box;
  fit.spriteRenderer = &sr;
  fit.center = {0, 0.3f, 0};
  fit.offset = {0, 0.6f - 0.24f};  // the pad stands 0.6 high over a 0.24 base
  // AutoBox does not fit itself on creation, so this call is needed, and only after its fields are
  // set. A base sprite 0.24 high plus the 0.36 offset gives a box 0.6 high, centred at 0.3, so it
  // stands on the spring's origin. The fit also replaces the box's depth with 10.
  fit.SetAutoBox();
  GameObject& top = c.w.CreateObject("Pad", &g.transform());
  AddSprite(top, art::SpringTop(width, c.style), "Ground", 2);
  auto& spring = g.AddComponent<Spring>();
  spring.force = std::clamp(p.Number("force", 6400), 0.0f, 20000.0f);
  spring.ts = &top.transform();
  spring.hitSound = &AddSound(g, "spring");
}

void BuildFalling(Ctx& c, const PieceDef& p) {
  GameObject& g = FlatObject(c, c.root, "Falling Platform", p.pos, p.angle);
  g.tag = "Ground";
  AddBox(g, p.size);
  AddSprite(g, art::FallingPlatform(p.size, c.style), "Ground");
  auto& body = g.AddComponent<Rigidbody>();
  body.mass = 3;
  // Kinematic at first, so the platform hangs in place; the constraints matter once the body is
  // simulated, when they keep it from drifting or tipping out of the play plane.
  body.isKinematic = true;
  body.constraints = kPlanar;
  if (p.Flag("selfArming", false)) {
    g.AddComponent<UnstablePlatf>().body = &body;
  } else {
    g.AddComponent<UnstablePlatform>().body = &body;
  }
}

void BuildBlock(Ctx& c, const PieceDef& p) {
  GameObject& g = FlatObject(c, c.root, "Loose Block", p.pos, p.angle);
  g.tag = "Ground";
  AddBox(g, p.size).material.friction = 0.8f;
  AddSprite(g, art::Crate(p.size, c.style), "Ground");
  auto& body = g.AddComponent<Rigidbody>();
  // The default mass follows the area, so a 1.5 by 1 block weighs 3 and bigger blocks are harder
  // to push.
  body.mass = std::clamp(p.Number("mass", 2.0f * p.size.x * p.size.y), 0.2f, 50.0f);
  body.isKinematic = true;
  body.constraints = kPlanar;
  body.angularDrag = 0.5f;
  auto& dg = g.AddComponent<DynamicGround>();
  dg._rigidbody = &body;
  // With this set, DynamicGround::Unfreeze returns early and the block stays fixed for the whole
  // match.
  dg.isKinematic = p.Flag("kinematic", false);
}

void BuildSaw(Ctx& c, const PieceDef& p) {
  const float r = std::clamp(p.Number("radius", 0.7f), 0.2f, 3.0f);
  const bool moves = p.data.contains("move");
  GameObject& holder = moves ? c.w.CreateObject("Saw path", &c.root) : c.root.gameObject();
  if (moves) holder.transform().SetLocalPosition(PlanePoint(p.pos));
  GameObject& g = moves ? FlatObject(c, holder.transform(), "Saw", {0, 0}, 0) : FlatObject(c, c.root, "Saw", p.pos, 0);
  // The collider is a little smaller than the drawn blade: radius 0.7 hits at 0.644, so touching
  // the very rim of the picture does nothing.
  g.AddComponent<SphereCollider>().radius = r * 0.92f;
  // Blade and mount are separate children because the saw is given the blade alone to rotate; the
  // mount stays upright.
  GameObject& blade = c.w.CreateObject("Blade", &g.transform());
  AddSprite(blade, art::SawBlade(r, c.style), "Default", 3);
  GameObject& mount = c.w.CreateObject("Mount", &g.transform());
  AddSprite(mount, art::SawMount(r, c.style), "Default", 4);
  auto& saw = g.AddComponent<Saw>();
  saw.rotator = &blade.transform();
  saw.damage = std::clamp(p.Number("damage", 12), 0.0f, 500.0f);
  saw.torqueHit = p.Number("torqueHit", 2400);
  saw.rotateSide = p.Number("spin", 1) < 0 ? -1 : 1;
  saw.rotateSpeed = p.Number("rotateSpeed", 420);
  saw.hitSound = &AddSound(g, "saw");
  MaybeMove(c, p, holder, g);
}

void BuildSpikes(Ctx& c, const PieceDef& p) {
  GameObject& g = FlatObject(c, c.root, "Spikes", p.pos, p.angle);
  auto& sr = AddSprite(g, art::Spikes(p.size, c.style), "Default", 2);
  auto& sp = g.AddComponent<SpikeStrip>();
  sp.sprite = &sr;
  sp.damage = std::clamp(p.Number("damage", 8), 0.0f, 500.0f);
  sp.force = p.Number("force", 1800);
  sp.m_LayerMask = LayerMask::FromNames({"Default", "Player1", "Player2", "Player3", "Player4"});
}

// A link of a hanging chain: it swings in the play plane about its anchor, nothing else.
void HangFrom(GameObject& link, Rigidbody* above, Vec3 anchor) {
  auto& j = link.AddComponent<ConfigurableJoint>();
  j.connectedBody = above;
  j.anchor = anchor;
  // The axis is the link's local z, which is depth once the link is turned by Flat. The y and z
  // angular motions are then the ones that would tip it out of the plane; the turn about the axis
  // itself is not locked, and that is the swing.
  j.axis = {0, 0, 1};
  j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
  j.angularYMotion = j.angularZMotion = JointMotion::Locked;
  j.projectPositionAndRotation = true;
}

void BuildChain(Ctx& c, const PieceDef& p) {
  GameObject& g = c.w.CreateObject("Chains", &c.root);
  // This object gets no Flat rotation, so the hook, links and weight each set their own. Without
  // it their local z would not be depth, and the joint axis in HangFrom would be wrong.
  g.transform().SetLocalPosition(PlanePoint(p.pos));
  auto& chains = g.AddComponent<Chains>();
  chains.trigger = p.Flag("trigger", false);
  const int links = std::clamp(static_cast<int>(p.Number("links", 6)), 1, 30);
  const float len = std::clamp(p.Number("linkLength", 0.4f), 0.15f, 1.5f);
  GameObject& hook = c.w.CreateObject("Hook", &g.transform());
  hook.transform().SetLocalRotation(Flat(0));
  AddSprite(hook, art::Hook(c.style), "Default", 4);
  chains.hook = &hook.transform();
  auto& line = g.AddComponent<LineRenderer>();
  line.startWidth = line.endWidth = 0.11f;
  line.SetColors(c.style.metal);
  line.sortingLayerName = "Default";
  line.sortingOrder = 3;
  chains.line = &line;
  Rigidbody* prev = nullptr;
  for (int i = 0; i < links; ++i) {
    // Nothing stands on a swinging chain: a fighter caught on it slides off instead of
    // settling there for good.
    GameObject& l = c.w.CreateObject("Link" + std::to_string(i), &g.transform());
    // Links of length 0.4 have their centres at -0.2, -0.6, -1.0 and so on. The joint anchor lies
    // half a length above the centre, right where the link above ends.
    l.transform().SetLocalPosition({0, -len * (static_cast<float>(i) + 0.5f), 0});
    l.transform().SetLocalRotation(Flat(0));
    auto& box = l.AddComponent<BoxCollider>();
    // The box covers 0.9 of the length, which leaves a gap between neighbours (0.04 at length 0.4)
    // so that their colliders do not start out touching.
    box.size = {0.14f, len * 0.9f, 0.3f};
    chains.chains.push_back(&box);
    auto& body = l.AddComponent<Rigidbody>();
    body.mass = 0.5f;
    body.angularDrag = 0.6f;
    body.drag = 0.1f;
    body.isKinematic = true;
    body.constraints = kPlanar;
    HangFrom(l, prev, {0, len * 0.5f, 0});
    chains._rigidbodies.push_back(&body);
    prev = &body;
  }
  if (p.Flag("weight", true)) {
    const float r = 0.32f;
    GameObject& wgt = c.w.CreateObject("Weight", &g.transform());
    // Six links of 0.4 end at -2.4, so the weight's centre goes to -2.656 and its anchor, 0.256
    // higher, meets the last link's lower end. Changing the 0.8 factor here means changing it in
    // the joint too.
    wgt.transform().SetLocalPosition({0, -len * static_cast<float>(links) - r * 0.8f, 0});
    wgt.transform().SetLocalRotation(Flat(0));
    wgt.AddComponent<SphereCollider>().radius = r;
    AddSprite(wgt, art::ChainWeight(r, c.style), "Default", 4);
    auto& body = wgt.AddComponent<Rigidbody>();
    body.mass = 2.5f;
    body.isKinematic = true;
    body.constraints = kPlanar;
    body.angularDrag = 0.6f;
    HangFrom(wgt, prev, {0, r * 0.8f, 0});
    chains._rigidbodies.push_back(&body);
  }
}

void BuildHot(Ctx& c, const PieceDef& p) {
  GameObject& g = FlatObject(c, c.root, "Hot Surface", p.pos, p.angle);
  g.tag = "Ground";
  auto& sr = AddSprite(g, art::HotSurface(p.size, c.style), "Ground", 1);
  auto& box = g.AddComponent<BoxCollider>();
  auto& fit = g.AddComponent<AutoBox>();
  fit.box = &box;
  fit.spriteRenderer = &sr;
  // The sprite's glow reaches past the surface; the collider is the surface alone.
  fit.offset = {-0.1f, -0.14f};
  fit.center = {0, -0.03f, 0};
  fit.SetAutoBox();
  // Must come after the fit, which sets the depth to 10.
  box.size.z = kDepth;
  g.AddComponent<TouchDamage>().damage = std::clamp(p.Number("damage", 1), 1.0f, 200.0f);
}

void BuildLaser(Ctx& c, const PieceDef& p) {
  // "aim" is the beam's direction on screen, counter-clockwise from screen right; the
  // turret fires along its local -y.
  const float aim = p.Number("aim", -90);
  // Adding 90 makes up for firing along -y: the default aim of -90 gives angle 0 and a beam
  // straight down, while aim 0 turns the turret by 90 and fires to screen right.
  GameObject& g = FlatObject(c, c.root, "Laser Turret", p.pos, aim + 90);
  AddSprite(g, art::Turret(c.style), "Default", 5);
  GameObject& muzzle = c.w.CreateObject("Muzzle", &g.transform());
  // The offset does more than place the beam's start: LaserTurret takes its firing direction from
  // the turret's origin to this point.
  muzzle.transform().SetLocalPosition({0, -0.58f, 0});
  GameObject& spot = c.w.CreateObject("Laser End", &g.transform());
  AddSprite(spot, art::LaserSpot(c.style), "Default", 6);
  auto& beam = g.AddComponent<LineRenderer>();
  beam.startWidth = 0.12f;
  beam.endWidth = 0.08f;
  beam.SetColors(Color::Lerp(c.style.hazard, Color::White(), 0.25f).WithAlpha(0.9f));
  beam.sortingLayerName = "Default";
  beam.sortingOrder = 4;
  auto& t = g.AddComponent<LaserTurret>();
  t.laserbeam = &beam;
  t.startRaycastPoint = &muzzle.transform();
  t.endLaser = &spot.transform();
  t.damage = std::clamp(p.Number("damage", 20), 0.0f, 500.0f);
  t.damageHealthPercent = std::clamp(p.Number("damagePercent", 0.05f), 0.0f, 1.0f);
  t.force = p.Number("force", 1000);
  t.loopSound = &AddSound(g, "laser_hum", true);
}

void BuildDecor(Ctx& c, const PieceDef& p) {
  GameObject& g = FlatObject(c, c.root, "Decor", p.pos, p.angle);
  const bool front = p.Flag("front", false);
  auto& sr = AddSprite(g, nullptr, "Ground");
  auto& d = g.AddComponent<Decor>();
  d.type = front ? DecorType::Front : DecorType::Back;
  d.renderer = &sr;
  // With both flags off, SetDecor keeps the authored height and angle and sets just the layer,
  // tint and depth.
  d.autoLand = false;
  d.autoAngle = false;
  d.SetDecor();
  ArenaStyle st = c.style;
  if (!front) st.decor = st.decor.Scaled(0.8f);
  sr.ownSprite = art::Decoration(p.Text("kind", "rock"), st, std::clamp(p.Number("scale", 1), 0.2f, 6.0f), c.seed);
  sr.sortingOrder = front ? 0 : -2;
}

// A type that matches none of these names builds nothing, and the map goes on with the next piece.
void BuildPiece(Ctx& c, const PieceDef& p) {
  if (p.type == "ground" || p.type == "platform" || p.type == "wall") BuildGround(c, p);
  else if (p.type == "conveyor") BuildConveyor(c, p);
  else if (p.type == "spring") BuildSpring(c, p);
  else if (p.type == "falling") BuildFalling(c, p);
  else if (p.type == "block") BuildBlock(c, p);
  else if (p.type == "saw") BuildSaw(c, p);
  else if (p.type == "spikes") BuildSpikes(c, p);
  else if (p.type == "chain") BuildChain(c, p);
  else if (p.type == "hot") BuildHot(c, p);
  else if (p.type == "laser") BuildLaser(c, p);
  else if (p.type == "decor") BuildDecor(c, p);
}

// Makes an empty marker. Being a child of the root, it moves along when the map slides, so the
// world positions Map reads from it stay right.
Transform& Point(World& w, Transform& parent, const std::string& name, Vec2 p) {
  GameObject& g = w.CreateObject(name, &parent);
  g.transform().SetLocalPosition(PlanePoint(p));
  return g.transform();
}

}  // namespace

Map* BuildMapFromLayout(World& w, const MapLayout& layout) {
  // Lives until the function returns, so it spans the creation of the root, the pieces and the
  // markers.
  BuildScope scope(w);
  GameObject& root = w.CreateObject("Map " + std::to_string(layout.styleID) + ":" + std::to_string(layout.id));
  Map& map = root.AddComponent<Map>();
  map.id = layout.id;
  map.styleID = layout.styleID;
  map.level = layout.level;
  map.displayName = layout.name;
  // A negative background in the layout means the one numbered like the style.
  map.backgroundID = layout.backgroundID >= 0 ? layout.backgroundID : layout.styleID;
  map.weatherIDs = StyleWeatherIds(layout.styleID);
  // The seed comes from the IDs alone, so a layout gets the same seeds on every build: style 2,
  // map 3 starts at 203 and its first piece uses 204. Adding a piece in the middle shifts the
  // seeds of those after it.
  Ctx c{w, root.transform(), GetStyle(layout.styleID), layout, layout.styleID * 100 + layout.id};
  for (const PieceDef& p : layout.pieces) {
    ++c.seed;
    BuildPiece(c, p);
  }
  for (size_t i = 0; i < layout.spawns.size(); ++i) {
    map.spawnPosition.push_back(&Point(w, root.transform(), "Spawn" + std::to_string(i), layout.spawns[i]));
  }
  for (size_t i = 0; i < layout.weaponDrops.size(); ++i) {
    map.weaponDropPoints.push_back(&Point(w, root.transform(), "WeaponDrop" + std::to_string(i), layout.weaponDrops[i]));
  }
  map.crateDropStart = &Point(w, root.transform(), "CrateLineStart", layout.crateFrom);
  map.crateDropEnd = &Point(w, root.transform(), "CrateLineEnd", layout.crateTo);
  log::Info("Placed arena {}:{} '{}' (level {})", layout.styleID, layout.id, layout.name, layout.level);
  return &map;
}

// Returns null when the layout can't be loaded, before anything is created in the world, so
// callers must check the result.
Map* BuildMap(World& w, int styleID, int mapID) {
  auto layout = LoadLayout(styleID, mapID);
  if (!layout) {
    log::Error("Arena {}:{} has no readable layout (content/maps/{}/{}.json)", styleID, mapID, styleID, mapID);
    return nullptr;
  }
  return BuildMapFromLayout(w, *layout);
}

}  // namespace rb::arena
