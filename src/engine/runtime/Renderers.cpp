/*
 * Components enter and leave the render system's lists as they are enabled and disabled, and the
 * lists hold plain pointers that they do not own. DrawWorld picks the camera, filters and sorts
 * the renderers, lets DrawScenery copy the pieces that have stayed still from a cached layer, then
 * draws the rest live and the overlays last. The sorted list must be ready before DrawScenery
 * runs, because that method marks the pieces the live pass then skips. Sprites, lines, particles
 * and texts turn world places into pixels through the view in the context.
 */
#include "engine/runtime/Renderers.h"

#include <algorithm>
#include <functional>
#include <cstring>
#include <cmath>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpritePictures.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

namespace sorting {
namespace {
std::vector<std::string>& Names() {
  // A function-local static is built on first use, so the list is ready even for a caller that
  // runs during static initialisation.
  static std::vector<std::string> n{"Background", "Default", "Ground", "Foreground", "Top"};
  return n;
}
}  // namespace
void SetLayers(std::vector<std::string> names) { Names() = std::move(names); }
int LayerIndex(std::string_view name) {
  const auto& n = Names();
  int def = 0;
  for (size_t i = 0; i < n.size(); ++i) {
    if (n[i] == name) return static_cast<int>(i);
    // Remembers the fallback while searching: with the initial list an unknown name gives 1, and a
    // list without "Default" gives 0.
    if (n[i] == "Default") def = static_cast<int>(i);
  }
  return def;
}
}  // namespace sorting

RenderSystem& RenderSystem::Get() {
  static RenderSystem s;
  return s;
}

// ---------------------------------------------------------------- camera

View2D Camera::ViewFor(float w, float h) const {
  Vec3 p = transform().position();
  // World z runs across the screen and world y up it; x plays no part in the view's centre.
  return View2D({p.z, p.y}, orthographicSize, w, h);
}

Vec2 Camera::WorldToViewportPoint(const Vec3& w) const {
  Vec2 s = WorldToScreenPoint(w);
  // Screen y grows downwards and viewport y upwards, hence the 1 minus: on a 1280 by 720 screen
  // the pixel (320, 180) becomes (0.25, 0.75). A zero size gives 0 instead of a division by zero.
  return {screenW_ > 0 ? s.x / screenW_ : 0, screenH_ > 0 ? 1.0f - s.y / screenH_ : 0};
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderSystem::Get().cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (&c->world() != World::CurrentOrNull()) continue;
    // The strict comparison lets the camera that comes first in the list win when depths are
    // equal.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

void Camera::OnEnable() {
  auto& v = RenderSystem::Get().cameras_;
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Camera::OnDisable() { std::erase(RenderSystem::Get().cameras_, this); }

// ---------------------------------------------------------------- registration

void Renderer::OnEnable() {
  auto& s = RenderSystem::Get();
  // Zero means not numbered yet, as nextOrder_ starts at 1. The number is kept through disabling,
  // so a renderer that is switched off and on again keeps its place among equals.
  if (order_ == 0) order_ = s.nextOrder_++;
  if (std::find(s.renderers_.begin(), s.renderers_.end(), this) == s.renderers_.end()) s.renderers_.push_back(this);
}

void Renderer::OnDisable() { std::erase(RenderSystem::Get().renderers_, this); }

void ScreenOverlay::OnEnable() {
  auto& v = RenderSystem::Get().overlays_;
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void ScreenOverlay::OnDisable() { std::erase(RenderSystem::Get().overlays_, this); }

namespace {

// Frames a scenery renderer must stay as it is before it joins the picture (a piece that
// moves now and then, or an arena sliding in, is drawn live meanwhile).
constexpr int kSceneryStableFrames = 20;
// Extra pixels around the screen in the picture, so a shaking camera needs no redraw.
constexpr int kSceneryMargin = 48;

// Folds a value into a running hash. The result depends on the order of the values, which lets the
// scenery key notice a changed drawing order as well as changed pieces.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

// Takes the float's exact bit pattern, so even the smallest change of a value alters the stamp;
// memcpy does this without breaking the aliasing rules.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

// Sorts out which pieces have been still long enough, repaints their shared layer if it no longer
// fits, and copies the screen's part of it to the canvas. It expects sorted_ to be filled and in
// drawing order for this frame.
void RenderSystem::DrawScenery(RenderContext& ctx, float w, float h) {
  Canvas& canvas = ctx.canvas;
  const int groundLayer = sorting::LayerIndex("Ground");
  scenery_.clear();
  uint64_t key = Mix(Bits(ctx.ppu), Mix(Bits(w), Bits(h)));
  ++sceneryFrame_;
  for (Renderer* r : sorted_) {
    const bool wasInPicture = r->inScenery_;  // still set if it was hidden since
    // A piece last seen in frame 41 is not away in frame 42 (41 + 1 < 42 is false); one last seen
    // in frame 39 is.
    const bool wasAway = r->sceneryFrame_ + 1 < sceneryFrame_;
    r->sceneryFrame_ = sceneryFrame_;
    // Cleared for each piece here and set again only once the layer is ready, so each early return
    // below leaves all pieces to be drawn live.
    r->inScenery_ = false;
    if (!r->cacheAsScenery || r->sortingLayerIndex() > groundLayer || r->sceneryLeft_) continue;
    // A piece that was in the picture and then moved, or was hidden a while and shown
    // again (a spring's pad, an animation's frames), is drawn live from then on: each time
    // it joined or left, the whole picture was painted again.
    if (wasInPicture && wasAway) {
      r->sceneryLeft_ = true;
      continue;
    }
    uint64_t stamp = Mix(r->transform().changeStamp(), r->LookStamp());
    if (stamp != r->sceneryStamp_) {
      // A full count means the piece had already qualified, so a change now bars it from the
      // picture for good; before that, a change merely restarts the count.
      if (r->sceneryStable_ >= kSceneryStableFrames) {
        r->sceneryLeft_ = true;
        continue;
      }
      r->sceneryStamp_ = stamp;
      r->sceneryStable_ = 0;
      continue;
    }
    // A new stamp is stored in one frame, the next 20 frames raise the count to 20, and the piece
    // joins in the frame after those.
    if (r->sceneryStable_ < kSceneryStableFrames) {
      ++r->sceneryStable_;
      continue;
    }
    scenery_.push_back(r);
    // The address and stamp go in by drawing order, so a piece that joins, leaves, changes or
    // swaps places gives another key and forces a repaint.
    key = Mix(key, Mix(reinterpret_cast<uintptr_t>(r), stamp));
  }
  // A picture of a single piece saves nothing; layers need a real canvas.
  if (scenery_.size() < 2 || canvas.InLayer()) return;
  // A 1280 by 720 screen gets a picture of 1376 by 816.
  const int lw = static_cast<int>(w) + 2 * kSceneryMargin, lh = static_cast<int>(h) + 2 * kSceneryMargin;
  // Where the screen's window lies in the picture: the screen centre's point, found in the
  // picture drawn around an earlier camera place (the camera shakes).
  auto windowAt = [&](Vec2 pictureCenter) {
    View2D pictureView(pictureCenter, static_cast<float>(lh) / (2.0f * ctx.ppu), static_cast<float>(lw),
                       static_cast<float>(lh));
    Vec2 at = pictureView.WorldToScreen(Vec3(0, ctx.view.center.y, ctx.view.center.x));
    return Vec2(at.x - w * 0.5f, at.y - h * 0.5f);
  };
  Vec2 window = windowAt(sceneryCenter_);
  // With the camera where the picture was painted the window starts at (48, 48). It may slide
  // between 0 and 96 each way, so 48 pixels of camera movement in either direction need no
  // repaint. The negated tests below also count a NaN as stale.
  const float m2 = 2.0f * kSceneryMargin;
  bool stale = sceneryCanvas_ != &canvas || !canvas.IsLayer(sceneryLayer_) || sceneryW_ != lw || sceneryH_ != lh ||
               key != sceneryKey_ || sceneryPpu_ != ctx.ppu || !(window.x >= 0 && window.x <= m2) ||
               !(window.y >= 0 && window.y <= m2);
  if (stale) {
    // The layer is made anew only for another canvas, another size or a lost layer; in the other
    // stale cases the existing one is painted over. The old layer is destroyed only on the canvas
    // that made it, since the id means nothing to another.
    if (sceneryCanvas_ != &canvas || sceneryW_ != lw || sceneryH_ != lh || !canvas.IsLayer(sceneryLayer_)) {
      if (sceneryCanvas_ == &canvas && canvas.IsLayer(sceneryLayer_)) canvas.DestroyLayer(sceneryLayer_);
      sceneryLayer_ = canvas.CreateLayer(lw, lh, true);
      sceneryCanvas_ = &canvas;
      sceneryW_ = lw;
      sceneryH_ = lh;
    }
    Camera* cam = Camera::main();
    if (!sceneryLayer_ || !canvas.BeginLayer(sceneryLayer_, cam ? cam->backgroundColor : Color(0.1f, 0.12f, 0.16f, 1))) {
      // No piece has been marked at this point, so DrawWorld draws them all live this frame.
      sceneryLayer_ = 0;
      return;
    }
    // The same scale as the screen, centred where the camera is now.
    View2D layerView(ctx.view.center, static_cast<float>(lh) / (2.0f * ctx.ppu), static_cast<float>(lw),
                     static_cast<float>(lh));
    RenderContext lctx{canvas, layerView, ctx.sprites, ctx.ppu};
    for (Renderer* r : scenery_) r->Draw(lctx);
    canvas.EndLayer();
    sceneryKey_ = key;
    sceneryCenter_ = ctx.view.center;
    sceneryPpu_ = ctx.ppu;
    // The picture's centre has just changed, so the window found earlier no longer applies.
    window = windowAt(sceneryCenter_);
    ++sceneryPaints_;
  }
  // Marks the pieces for this frame's live pass to skip, and tells the next frame that they were
  // in the picture.
  for (Renderer* r : scenery_) r->inScenery_ = true;
  canvas.DrawLayer(sceneryLayer_, {window.x, window.y, w, h}, {0, 0, w, h}, 1.0f);
}

namespace {

// The renderer list spans all worlds, so the world has to be compared here; objects already
// waiting to be destroyed are left out as well.
bool Drawable(const Renderer* r, const World* world) {
  return r->visible && r->isActiveAndEnabled() && !r->IsDestroyRequested() && &r->world() == world;
}

// Sorting layer, then order, then age.
bool DrawsBefore(const Renderer* a, const Renderer* b) {
  int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
  if (la != lb) return la < lb;
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  // Registration numbers are unique, so no two renderers tie and the unstable std::sort gives the
  // same order every frame.
  return a->registrationOrder() < b->registrationOrder();
}

}  // namespace

// Draws everything live, scenery included, and leaves the scenery marks and counters alone, so a
// call in the middle of DrawWorld does not disturb that frame. A renderer counts as inside by its
// object's position alone, not by its extent.
int RenderSystem::DrawRegion(Canvas& canvas, const View2D& view, const WorldRect& region, const SpriteLibrary* sprites) {
  RenderContext ctx{canvas, view, sprites, view.PixelsPerUnit()};
  const World* world = World::CurrentOrNull();
  std::vector<Renderer*>& inside = region_;
  inside.clear();
  for (Renderer* r : renderers_) {
    if (!Drawable(r, world)) continue;
    const Vec3 p = r->transform().position();
    if (region.Contains(p.z, p.y)) inside.push_back(r);
  }
  std::sort(inside.begin(), inside.end(), DrawsBefore);
  for (Renderer* r : inside) r->Draw(ctx);
  return static_cast<int>(inside.size());
}

int RenderSystem::DrawWorld(Canvas& canvas, float w, float h, const SpriteLibrary* sprites) {
  Camera* cam = Camera::main();
  // Without a camera the view is centred on the origin and shows 10 world units from top to
  // bottom.
  View2D view = cam ? cam->ViewFor(w, h) : View2D({0, 0}, 5, w, h);
  // Stored before anything draws, so that renderers and overlays converting points through the
  // camera use this frame's size.
  if (cam) cam->SetScreenSize(w, h);
  RenderContext ctx{canvas, view, sprites, view.PixelsPerUnit()};
  World* world = World::CurrentOrNull();
  sorted_.clear();
  for (Renderer* r : renderers_) {
    if (Drawable(r, world)) sorted_.push_back(r);
  }
  std::sort(sorted_.begin(), sorted_.end(), DrawsBefore);
  DrawScenery(ctx, w, h);
  for (Renderer* r : sorted_) {
    if (!r->inScenery_) r->Draw(ctx);
  }
  // A separate list keeps the walk below intact if an overlay enables or disables another while
  // drawing. The stable sort leaves overlays of equal order in the sequence they were enabled.
  std::vector<ScreenOverlay*> overlays;
  for (ScreenOverlay* o : overlays_) {
    if (o->isActiveAndEnabled() && &o->world() == world) overlays.push_back(o);
  }
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->order < b->order; });
  for (ScreenOverlay* o : overlays) o->DrawOverlay(canvas, w, h);
  // Counts the pieces copied with the scenery picture as well as those drawn live.
  return static_cast<int>(sorted_.size());
}

// ---------------------------------------------------------------- lines

void LineRenderer::Draw(RenderContext& ctx) {
  if (positions.size() < 2) return;
  screen_.resize(positions.size());
  const Transform& t = transform();
  for (size_t i = 0; i < positions.size(); ++i) {
    Vec3 p = useWorldSpace ? positions[i] : t.TransformPoint(positions[i]);
    screen_[i] = ctx.view.WorldToScreen(p);
  }
  float w0 = startWidth * ctx.ppu, w1 = endWidth * ctx.ppu;
  // A width difference under half a pixel is treated as none, so the whole line can go out as one
  // polyline.
  if (std::fabs(w0 - w1) < 0.5f && startColor == endColor) {
    ctx.canvas.Polyline(screen_, w0, startColor, loop);
    return;
  }
  // Tapered or shaded: segment by segment.
  size_t n = screen_.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    // Each segment takes the width and colour of its middle: with 5 points the first has tm =
    // 0.125, so a taper from 8 to 4 pixels starts at 7.5.
    float tm = (t0 + t1) * 0.5f;
    ctx.canvas.Line(screen_[i], screen_[i + 1], w0 + (w1 - w0) * tm, Color::Lerp(startColor, endColor, tm));
  }
  // The closing segment lies past the end of the taper and keeps the end width and colour.
  if (loop) ctx.canvas.Line(screen_[n - 1], screen_[0], w1, endColor);
}

// ---------------------------------------------------------------- sprites

const VectorSprite* SpriteRenderer::Resolve(const SpriteLibrary* lib) {
  if (ownSprite) return ownSprite.get();
  if (sprite.empty() || !lib) return nullptr;
  // A failed lookup is not remembered: cached_ stays null, so the name is looked up again on each
  // call until it is found.
  if (!cached_ || cachedName_ != sprite) {
    cached_ = lib->Find(sprite);
    cachedName_ = sprite;
  }
  return cached_;
}

Vec2 SpriteRenderer::WorldSize(const SpriteLibrary* lib) {
  const VectorSprite* s = Resolve(lib);
  if (!s) return {};
  Vec3 sc = transform().lossyScale();
  // Mirroring by a negative scale still gives a positive size: bounds 2 wide, size 1.5 and scale
  // -2 give 6. Rotation is not taken into account.
  return {(s->boundsMax.x - s->boundsMin.x) * size.x * std::fabs(sc.x),
          (s->boundsMax.y - s->boundsMin.y) * size.y * std::fabs(sc.y)};
}

// Covers the fields that Draw reads besides the transform, so a new field that affects the look
// must be mixed in here too. An own sprite counts by its address; editing its shapes in place
// leaves the stamp unchanged.
uint64_t SpriteRenderer::LookStamp() const {
  uint64_t h = Mix(reinterpret_cast<uintptr_t>(ownSprite.get()), std::hash<std::string>()(sprite));
  h = Mix(h, Mix(Bits(color.r), Mix(Bits(color.g), Mix(Bits(color.b), Bits(color.a)))));
  h = Mix(h, Mix(Bits(alpha), Mix(Bits(size.x), Bits(size.y))));
  return Mix(h, (flipX ? 1u : 0u) | (flipY ? 2u : 0u) | (visible ? 4u : 0u));
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  const VectorSprite* s = Resolve(ctx.sprites);
  if (!s || alpha <= 0) return;
  const Transform& t = transform();
  Vec3 sc = t.lossyScale();
  // Where the object's local x and y axes land on screen.
  Vec2 ax = ctx.view.WorldToScreenVector(t.rotation() * Vec3(sc.x * size.x * (flipX ? -1.f : 1.f), 0, 0));
  Vec2 ay = ctx.view.WorldToScreenVector(t.rotation() * Vec3(0, sc.y * size.y * (flipY ? -1.f : 1.f), 0));
  float lx = ax.Length(), ly = ay.Length();
  if (lx < 1e-4f || ly < 1e-4f) return;  // seen edge-on
  // Screen y points down, so it is negated to get an angle that grows anticlockwise.
  float angle = std::atan2(-ax.y, ax.x) * kRad2Deg;
  // Screen y points down: a right-handed on-screen pair has a negative cross product.
  float cross = ax.x * ay.y - ax.y * ay.x;
  // Mirroring is carried by the sign of the y scale alone. Axes of (50, 0) and (0, -50) give a
  // cross product of -2500 and scale y +50. With flipX the first becomes (-50, 0), the product
  // +2500 and scale y -50; together with the half turn in the angle, that is a left-right mirror.
  Vec2 scale{lx, cross < 0 ? ly : -ly};
  const Vec2 at = ctx.view.WorldToScreen(t.position());
  // Scenery is drawn into its own cached picture of the whole arena; everything else that
  // keeps its size is copied from a picture of the sprite.
  if (!cacheAsScenery && ctx.canvas.Pictures().Draw(ctx.canvas, *s, at, angle, scale, color, alpha)) return;
  DrawSprite(ctx.canvas, *s, at, angle, scale, color, alpha);
}

// ---------------------------------------------------------------- particles

void ParticleEffect::Ensure() {
  // Created once, on first need. The seed follows from the object's instance id: id 2 gives 2 *
  // 7919 + 17 = 15855.
  if (!emitter_) emitter_ = std::make_unique<ParticleEmitter>(settings, gameObject().InstanceId() * 7919u + 17u);
}

void ParticleEffect::OnCreate() { Ensure(); }

void ParticleEffect::OnStart() {
  if (playOnAwake) Play(false);
}

// Uses the emitter without a check, so callers must have called Ensure or tested emitter_ first.
void ParticleEffect::Follow() {
  emitter_->SetPosition(transform().position());
  if (directionFromTransform) emitter_->SetDirection(transform().up());
}

void ParticleEffect::Play(bool withChildren) {
  Ensure();
  // The settings may have been edited since the emitter was built, so they are handed over again
  // at each start. Following the object before Play makes the first particles appear where it is
  // now.
  emitter_->SetSettings(settings);
  Follow();
  emitter_->Play();
  if (withChildren) {
    for (Transform* ch : transform().children()) {
      std::vector<ParticleEffect*> kids;
      ch->gameObject().GetComponentsInChildren<ParticleEffect>(kids);
      // Passing false stops a nested effect from starting its own descendants a second time.
      for (ParticleEffect* k : kids) k->Play(false);
    }
  }
}

void ParticleEffect::Stop(bool withChildren) {
  // An effect that has no emitter yet has nothing to stop, so none is created here.
  if (emitter_) emitter_->Stop();
  if (withChildren) {
    for (Transform* ch : transform().children()) {
      std::vector<ParticleEffect*> kids;
      ch->gameObject().GetComponentsInChildren<ParticleEffect>(kids);
      for (ParticleEffect* k : kids) k->Stop(false);
    }
  }
}

void ParticleEffect::Clear(bool withChildren) {
  if (emitter_) emitter_->Clear();
  if (withChildren) {
    for (Transform* ch : transform().children()) {
      std::vector<ParticleEffect*> kids;
      ch->gameObject().GetComponentsInChildren<ParticleEffect>(kids);
      for (ParticleEffect* k : kids) k->Clear(false);
    }
  }
}

void ParticleEffect::Emit(int count) {
  Ensure();
  Follow();
  emitter_->Emit(count);
}

bool ParticleEffect::IsAlive(bool withChildren) const {
  // The effect's own emitter is asked first, which spares the search through the children while it
  // is still alive.
  if (emitter_ && emitter_->IsAlive()) return true;
  if (!withChildren) return false;
  for (Transform* ch : transform().children()) {
    std::vector<ParticleEffect*> kids;
    ch->gameObject().GetComponentsInChildren<ParticleEffect>(kids);
    for (ParticleEffect* k : kids) {
      if (k->IsAlive(false)) return true;
    }
  }
  return false;
}

void ParticleEffect::SetStartColor(Color c) {
  Ensure();
  // The settings are changed along with the emitter because Play hands them over again; otherwise
  // the next start would bring the old colour back. The random colour is switched off so that it
  // cannot override the one set.
  settings.startColor = c;
  settings.randomStartColor = false;
  emitter_->SetStartColor(c);
}

void ParticleEffect::OnFrame() {
  if (!emitter_ || !emitter_->IsAlive()) return;
  Follow();
  const Time& t = world().time();
  // Unscaled time lets an effect run at its normal speed while the world's time is slowed or
  // stopped.
  emitter_->Update(useUnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void ParticleEffect::Draw(RenderContext& ctx) {
  if (emitter_ && emitter_->ParticleCount() > 0) emitter_->Draw(ctx.canvas, ctx.view);
}

// ---------------------------------------------------------------- texts

void WorldText::Draw(RenderContext& ctx) {
  if (text.empty() || color.a <= 0) return;
  TextStyle st;
  st.size = size * ctx.ppu;
  // Text under 4 pixels is not drawn: a size of 0.4 at 9 pixels per unit is 3.6 and is skipped.
  if (st.size < 4) return;
  st.bold = bold;
  st.color = color;
  st.h = hAlign;
  st.v = vAlign;
  // The outline fades with the text: alpha 0.8 under a text alpha of 0.5 gives 0.4.
  st.outline = outline.WithAlpha(outline.a * color.a);
  st.outlineWidth = outlineWidth * ctx.ppu;
  ctx.canvas.Text(text, ctx.view.WorldToScreen(transform().position()), st);
}

}  // namespace rb
