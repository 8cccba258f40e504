#include "engine/runtime/Renderers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace rb {

namespace sorting {
namespace {
std::vector<std::string>& Names() {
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
  return View2D({p.z, p.y}, orthographicSize, w, h);
}

Vec2 Camera::WorldToViewportPoint(const Vec3& w) const {
  Vec2 s = WorldToScreenPoint(w);
  return {screenW_ > 0 ? s.x / screenW_ : 0, screenH_ > 0 ? 1.0f - s.y / screenH_ : 0};
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderSystem::Get().cameras_) {
    if (!c->isActiveAndEnabled()) continue;
    if (&c->world() != World::CurrentOrNull()) continue;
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
  if (order_ == 0) order_ = s.nextOrder_++;
  if (std::find(s.renderers_.begin(), s.renderers_.end(), this) == s.renderers_.end()) s.renderers_.push_back(this);
}

void Renderer::OnDisable() { std::erase(RenderSystem::Get().renderers_, this); }

void ScreenOverlay::OnEnable() {
  auto& v = RenderSystem::Get().overlays_;
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void ScreenOverlay::OnDisable() { std::erase(RenderSystem::Get().overlays_, this); }

int RenderSystem::DrawWorld(Canvas& canvas, float w, float h, const SpriteLibrary* sprites) {
  Camera* cam = Camera::main();
  View2D view = cam ? cam->ViewFor(w, h) : View2D({0, 0}, 5, w, h);
  if (cam) cam->SetScreenSize(w, h);
  RenderContext ctx{canvas, view, sprites, view.PixelsPerUnit()};
  World* world = World::CurrentOrNull();
  sorted_.clear();
  for (Renderer* r : renderers_) {
    if (r->visible && r->isActiveAndEnabled() && !r->IsDestroyRequested() && &r->world() == world) sorted_.push_back(r);
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const Renderer* a, const Renderer* b) {
    int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
    if (la != lb) return la < lb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->registrationOrder() < b->registrationOrder();
  });
  for (Renderer* r : sorted_) r->Draw(ctx);
  std::vector<ScreenOverlay*> overlays;
  for (ScreenOverlay* o : overlays_) {
    if (o->isActiveAndEnabled() && &o->world() == world) overlays.push_back(o);
  }
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->order < b->order; });
  for (ScreenOverlay* o : overlays) o->DrawOverlay(canvas, w, h);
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
  if (std::fabs(w0 - w1) < 0.5f && startColor == endColor) {
    ctx.canvas.Polyline(screen_, w0, startColor, loop);
    return;
  }
  // Tapered or shaded: segment by segment.
  size_t n = screen_.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    float tm = (t0 + t1) * 0.5f;
    ctx.canvas.Line(screen_[i], screen_[i + 1], w0 + (w1 - w0) * tm, Color::Lerp(startColor, endColor, tm));
  }
  if (loop) ctx.canvas.Line(screen_[n - 1], screen_[0], w1, endColor);
}

// ---------------------------------------------------------------- sprites

const VectorSprite* SpriteRenderer::Resolve(const SpriteLibrary* lib) {
  if (ownSprite) return ownSprite.get();
  if (sprite.empty() || !lib) return nullptr;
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
  return {(s->boundsMax.x - s->boundsMin.x) * size.x * std::fabs(sc.x),
          (s->boundsMax.y - s->boundsMin.y) * size.y * std::fabs(sc.y)};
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
  float angle = std::atan2(-ax.y, ax.x) * kRad2Deg;
  // Screen y points down: a right-handed on-screen pair has a negative cross product.
  float cross = ax.x * ay.y - ax.y * ay.x;
  Vec2 scale{lx, cross < 0 ? ly : -ly};
  DrawSprite(ctx.canvas, *s, ctx.view.WorldToScreen(t.position()), angle, scale, color, alpha);
}

// ---------------------------------------------------------------- particles

void ParticleEffect::Ensure() {
  if (!emitter_) emitter_ = std::make_unique<ParticleEmitter>(settings, gameObject().InstanceId() * 7919u + 17u);
}

void ParticleEffect::OnCreate() { Ensure(); }

void ParticleEffect::OnStart() {
  if (playOnAwake) Play(false);
}

void ParticleEffect::Follow() {
  emitter_->SetPosition(transform().position());
  if (directionFromTransform) emitter_->SetDirection(transform().up());
}

void ParticleEffect::Play(bool withChildren) {
  Ensure();
  emitter_->SetSettings(settings);
  Follow();
  emitter_->Play();
  if (withChildren) {
    for (Transform* ch : transform().children()) {
      std::vector<ParticleEffect*> kids;
      ch->gameObject().GetComponentsInChildren<ParticleEffect>(kids);
      for (ParticleEffect* k : kids) k->Play(false);
    }
  }
}

void ParticleEffect::Stop(bool withChildren) {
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
  settings.startColor = c;
  settings.randomStartColor = false;
  emitter_->SetStartColor(c);
}

void ParticleEffect::OnFrame() {
  if (!emitter_ || !emitter_->IsAlive()) return;
  Follow();
  const Time& t = world().time();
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
  if (st.size < 4) return;
  st.bold = bold;
  st.color = color;
  st.h = hAlign;
  st.v = vAlign;
  st.outline = outline.WithAlpha(outline.a * color.a);
  st.outlineWidth = outlineWidth * ctx.ppu;
  ctx.canvas.Text(text, ctx.view.WorldToScreen(transform().position()), st);
}

}  // namespace rb
