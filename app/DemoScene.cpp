/*
 * Fills a world with a flat physics scene: movement happens in the y-z plane, and x is the depth
 * along which the camera looks. The helpers give each object its collider and sprite, and a
 * Rigidbody where it should move; the builder places them and then joins the chain link by link.
 * The chain is drawn apart from its bodies: ChainLine copies the link positions into one line, so
 * the builder must list the links in order from the hook down.
 */
#include "DemoScene.h"

#include <string>
#include <vector>

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Canvas.h"
#include "engine/runtime/Renderers.h"
#include "engine/runtime/SpriteShapes.h"
#include "engine/scene/World.h"

using namespace rb;

namespace ragbrawl {

namespace {

// Flat things face the camera: yawed 90 degrees so local x runs along the screen, then
// turned about the depth axis by `angle`.
Quat Flat(float angleDeg) { return Quat::Euler(0, 90, angleDeg); }

// Freezing x and the turns about y and z keeps a body in the plane: it can still move in y and z
// and turn about x, the depth axis.
Rigidbody& AddBody(GameObject& go, float mass) {
  auto& rb = go.AddComponent<Rigidbody>();
  rb.mass = mass;
  rb.constraints = kFreezePositionX | kFreezeRotationY | kFreezeRotationZ;
  return rb;
}

// A mass of 0 adds no Rigidbody, so the box stays where it is put; the ground, walls and ramp are
// made that way. The collider is 1 deep, centred on the plane.
GameObject& Box(World& w, Vec3 pos, float angle, Vec2 size, Color c, float mass) {
  GameObject& go = w.CreateObject("box");
  go.transform().SetPositionAndRotation(pos, Flat(angle));
  go.AddComponent<BoxCollider>().size = {size.x, size.y, 1};
  auto& sr = go.AddComponent<SpriteRenderer>();
  sr.ownSprite = shapes::Rect(size, c, std::min(size.x, size.y) * 0.12f, c.Scaled(0.6f), 0.05f);
  if (mass > 0) AddBody(go, mass);
  return go;
}

GameObject& Ball(World& w, Vec3 pos, float r, Color c) {
  GameObject& go = w.CreateObject("ball");
  go.transform().SetPositionAndRotation(pos, Flat(0));
  go.AddComponent<SphereCollider>().radius = r;
  auto& sr = go.AddComponent<SpriteRenderer>();
  auto s = shapes::Circle(r, c, c.Scaled(0.6f), 0.05f);
  // A line from the centre to three quarters of the radius, without which a rolling ball would
  // look as if it were sliding.
  Vec2 mark[2] = {{0, 0}, {r * 0.75f, 0}};
  shapes::AddLine(*s, mark, 0.06f, c.Scaled(0.6f));
  sr.ownSprite = s;
  AddBody(go, 0.5f);
  return go;
}

// Draws the chain as one thick line through its links.
struct ChainLine : Component {
  // Borrowed pointers: the transforms and the line belong to other objects and must live as long
  // as this component is called. The builder sets `line` right after adding the component.
  std::vector<Transform*> links;
  LineRenderer* line = nullptr;
  void OnAfterFrame() override {
    line->SetPositionCount(static_cast<int>(links.size()));
    for (size_t i = 0; i < links.size(); ++i) line->SetPosition(static_cast<int>(i), links[i]->position());
  }
};

// Both lines of text share one style, so the outline set for the title also applies to the smaller
// line.
struct Caption : ScreenOverlay {
  void DrawOverlay(Canvas& c, float w, float) override {
    TextStyle t;
    t.size = 40;
    t.bold = true;
    t.h = Align::Center;
    t.outline = Color(0, 0, 0, 0.6f);
    t.outlineWidth = 3;
    c.Text("RAGBRAWL", {w * 0.5f, 24}, t);
    t.size = 24;
    t.bold = false;
    c.Text("engine demo: [FFC83D]Bullet[-] physics, drawn in vectors", {w * 0.5f, 74}, t);
  }
};

}  // namespace

void BuildPhysicsDemo(World& w) {
  // The falling pieces take their places and sizes from the global generator, which main seeds
  // from --seed. An extra draw here shifts the values of those after it.
  Random& rnd = Random::Global();
  GameObject& cam = w.CreateObject("Main Camera");
  cam.transform().SetPosition({-10, 3.2f, 0});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 5.0f;
  camera.backgroundColor = Color::Rgb255(32, 40, 58);
  cam.AddComponent<Caption>();

  // Ground and two walls.
  Color ground = Color::Rgb255(72, 86, 112);
  // Centred at y = -0.5 and 1 high, the ground has its top at y = 0, from which the other heights
  // are measured.
  Box(w, {0, -0.5f, 0}, 0, {22, 1}, ground, 0).tag = "Ground";
  Box(w, {0, 2, 8.6f}, 0, {0.6f, 6}, ground, 0);
  Box(w, {0, 2, -8.6f}, 0, {0.6f, 6}, ground, 0);
  Box(w, {0, 0.8f, -3.0f}, 28, {3.2f, 0.35f}, ground, 0);

  const Color palette[] = {Color::Rgb255(255, 99, 72), Color::Rgb255(255, 200, 61), Color::Rgb255(72, 207, 173),
                           Color::Rgb255(93, 156, 236), Color::Rgb255(172, 146, 236)};
  // A stack of crates and some falling ones.
  for (int i = 0; i < 5; ++i) {
    // Crates 0.8 high stand 0.82 apart: the lowest starts 0.01 above the ground, with gaps of 0.02
    // between them, so none begins overlapping another.
    Box(w, {0, 0.41f + i * 0.82f, 4.0f}, 0, {0.8f, 0.8f}, palette[i % 5], 1.0f);
  }
  for (int i = 0; i < 7; ++i) {
    Vec3 p{0, 4.5f + i * 0.9f, rnd.Range(-6.0f, 2.0f)};
    Box(w, p, rnd.Range(0.0f, 90.0f), {rnd.Range(0.4f, 1.0f), rnd.Range(0.4f, 1.0f)}, palette[(i + 2) % 5], 0.8f);
  }
  for (int i = 0; i < 6; ++i) {
    Ball(w, {0, 6.0f + i * 0.7f, rnd.Range(-7.0f, 3.0f)}, rnd.Range(0.2f, 0.45f), palette[(i + 1) % 5]);
  }

  // A chain of links hanging from a fixed hook, each joined to the one above.
  GameObject& hook = w.CreateObject("hook");
  hook.transform().SetPositionAndRotation({0, 6.6f, 0.5f}, Flat(0));
  hook.AddComponent<SphereCollider>().radius = 0.12f;
  auto& hookBody = AddBody(hook, 1);
  // A kinematic body is not moved by gravity or by the pull of the chain, so the hook stays put
  // while still being something the first joint can connect to.
  hookBody.isKinematic = true;
  auto& hsr = hook.AddComponent<SpriteRenderer>();
  hsr.ownSprite = shapes::Circle(0.16f, Color::Rgb255(220, 220, 230));
  hsr.sortingOrder = 2;
  GameObject& chainObj = w.CreateObject("chain");
  auto& line = chainObj.AddComponent<LineRenderer>();
  line.startWidth = line.endWidth = 0.14f;
  line.SetColors(Color::Rgb255(220, 220, 230));
  auto& chain = chainObj.AddComponent<ChainLine>();
  chain.line = &line;
  chain.links.push_back(&hook.transform());
  // `prev` keeps the address of a component while more objects and components are added, so this
  // relies on components not moving in memory.
  Rigidbody* prev = &hookBody;
  const float linkLen = 0.45f;
  for (int i = 0; i < 8; ++i) {
    GameObject& link = w.CreateObject("link");
    // Start swung out to one side so it swings.
    float a = 60 * kDeg2Rad;
    // The centre of link i lies (i + 0.5) link lengths from the hook, 60 degrees away from
    // straight down. For i = 0 that is 0.225 along (0, -0.5, 0.87), or about y = 6.49, z = 0.69.
    Vec3 p = Vec3{0, 6.6f, 0.5f} + Vec3{0, -std::cos(a), std::sin(a)} * (linkLen * (i + 0.5f));
    link.transform().SetPositionAndRotation(p, Flat(-90 + 60));
    auto& cap = link.AddComponent<CapsuleCollider>();
    cap.radius = 0.07f;
    cap.height = linkLen;
    cap.direction = 0;
    auto& body = AddBody(link, 0.3f);
    body.angularDrag = 0.2f;
    auto& j = link.AddComponent<ConfigurableJoint>();
    j.connectedBody = prev;
    // The joint sits half a link, 0.225, from the centre, not in the middle of the link.
    j.anchor = {-linkLen * 0.5f, 0, 0};
    j.axis = {0, 0, 1};
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    // Angular x is left alone, so the link can turn about the joint's axis. That axis is local z,
    // which Flat turns into the depth axis.
    j.angularYMotion = j.angularZMotion = JointMotion::Locked;
    j.projectPositionAndRotation = true;
    chain.links.push_back(&link.transform());
    prev = &body;
  }
  // The last link carries a weight.
  GameObject& weight = Ball(w, {0, 6.6f - 0.45f * 8 * 0.5f, 0.5f + 0.45f * 8 * 0.87f}, 0.35f, palette[0]);
  auto& wj = weight.AddComponent<ConfigurableJoint>();
  wj.connectedBody = prev;
  wj.xMotion = wj.yMotion = wj.zMotion = JointMotion::Locked;
  chain.links.push_back(&weight.transform());
}

}  // namespace ragbrawl
