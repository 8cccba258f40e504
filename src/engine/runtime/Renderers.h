// Scene components that draw: the camera, lines, vector sprites, particle effects, world
// texts and screen overlays. Each frame the render system collects the enabled
// renderers, sorts them by sorting layer, then order, then age, and draws them through
// the camera's view. Overlays (the HUD, screens) draw afterwards in screen pixels.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextStyle.h"
#include "engine/render/VectorSprite.h"
#include "engine/render/View2D.h"
#include "engine/scene/Component.h"

namespace rb {

class SpriteLibrary;

// Sorting layers in drawing order; unknown names draw with "Default".
namespace sorting {
void SetLayers(std::vector<std::string> namesBackToFront);
int LayerIndex(std::string_view name);
}  // namespace sorting

struct RenderContext {
  Canvas& canvas;
  View2D view;
  const SpriteLibrary* sprites = nullptr;
  float ppu = 1;  // px per world unit
};

// The orthographic camera. Its position gives the middle of the view (world z, y);
// orthographicSize is half the view's height in world units.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1};
  int depth = 0;  // the enabled camera with the highest depth draws

  View2D ViewFor(float screenW, float screenH) const;
  float aspect() const { return aspect_; }
  // The camera that draws this frame (null when there is none).
  static Camera* main();
  // Screen pixels of the last frame drawn, for code that converts touches to the world.
  void SetScreenSize(float w, float h) { screenW_ = w; screenH_ = h; aspect_ = h > 0 ? w / h : 1; }
  float screenWidth() const { return screenW_; }
  float screenHeight() const { return screenH_; }
  Vec3 ScreenToWorldPoint(Vec2 screen) const { return ViewFor(screenW_, screenH_).ScreenToWorld(screen); }
  Vec2 WorldToScreenPoint(const Vec3& w) const { return ViewFor(screenW_, screenH_).WorldToScreen(w); }
  // World point to viewport (0..1 each way, y up).
  Vec2 WorldToViewportPoint(const Vec3& w) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float screenW_ = 1280, screenH_ = 720, aspect_ = 16.0f / 9.0f;
};

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool visible = true;

  // Scenery: set on things that stay put (ground, walls, platforms, decoration, the
  // backdrop). While such a renderer on the Background or Ground layer has not moved or
  // changed its look for a moment, it is drawn once into a picture of the whole scenery
  // that each frame copies, instead of being drawn every frame. What is drawn live then
  // sits on top of the scenery.
  bool cacheAsScenery = false;

  virtual void Draw(RenderContext& ctx) = 0;
  // A number that changes whenever the renderer would draw differently with its object in
  // the same place (its sprite, colour, ...), for the scenery picture to know it is stale.
  virtual uint64_t LookStamp() const { return 0; }
  int sortingLayerIndex() const { return sorting::LayerIndex(sortingLayerName); }
  uint64_t registrationOrder() const { return order_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t order_ = 0;
  friend class RenderSystem;
  uint64_t sceneryStamp_ = 0;
  int sceneryStable_ = 0;
  bool inScenery_ = false;
  bool sceneryLeft_ = false;     // moved or vanished after joining the picture: drawn live
  uint64_t sceneryFrame_ = 0;    // the last frame it was drawn in
};

// A thick line through world points (only y and z are drawn), round caps and joins.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // else points are local to the object
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;  // world units
  Color startColor = Color::White(), endColor = Color::White();

  void SetPositionCount(int n) { positions.resize(n > 0 ? n : 0); }
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) positions[i] = p;
  }
  void SetColors(Color c) { startColor = endColor = c; }
  void Draw(RenderContext& ctx) override;

 private:
  std::vector<Vec2> screen_;
};

// A vector sprite placed by its object's transform: the object's local x and y axes map
// to the sprite's right and up, so turning and mirroring the object turns and mirrors it.
class SpriteRenderer : public Renderer {
 public:
  std::string sprite;   // name in the sprite library
  std::shared_ptr<VectorSprite> ownSprite;  // or a sprite built in code (used when set)
  Color color = Color::White();
  float alpha = 1;
  Vec2 size{1, 1};  // extra scale of the sprite in local units
  bool flipX = false, flipY = false;

  const VectorSprite* Resolve(const SpriteLibrary* lib);
  void Draw(RenderContext& ctx) override;
  uint64_t LookStamp() const override;
  // Local size of the sprite's bounds times the object's scale (world units).
  Vec2 WorldSize(const SpriteLibrary* lib);

 private:
  const VectorSprite* cached_ = nullptr;
  std::string cachedName_;
};

// A particle effect at its object's place. Child effects play and stop with it.
class ParticleEffect : public Renderer {
 public:
  ParticleSettings settings;
  bool playOnAwake = false;
  bool useUnscaledTime = false;
  // The emission direction is the object's up axis unless set.
  bool directionFromTransform = true;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Emit(int count);
  bool isEmitting() const { return emitter_ && emitter_->IsEmitting(); }
  bool IsAlive(bool withChildren = true) const;
  void SetStartColor(Color c);
  ParticleEmitter* emitter() { return emitter_.get(); }
  void Draw(RenderContext& ctx) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void Ensure();
  void Follow();
  std::unique_ptr<ParticleEmitter> emitter_;
};

// Text in the world (names, damage numbers): size in world units, centred on the object.
class WorldText : public Renderer {
 public:
  std::string text;
  float size = 0.4f;  // world units
  bool bold = true;
  Color color = Color::White();
  Align hAlign = Align::Center, vAlign = Align::Middle;
  Color outline{0, 0, 0, 0.8f};
  float outlineWidth = 0.03f;  // world units
  void Draw(RenderContext& ctx) override;
};

// Draws in screen pixels after the world (heads-up display, menus, pop-ups).
class ScreenOverlay : public Component {
 public:
  int order = 0;
  virtual void DrawOverlay(Canvas& canvas, float screenW, float screenH) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Collects and draws the current world's renderers.
class RenderSystem {
 public:
  // Draws a frame (the canvas must be in a frame). Returns the number of renderers drawn.
  int DrawWorld(Canvas& canvas, float screenW, float screenH, const SpriteLibrary* sprites);
  // Draws the enabled renderers whose objects lie in `region` (world z and y) through `view`
  // onto the canvas as it is (a window of the world inside a screen: the caller clips it).
  // Returns the number drawn.
  int DrawRegion(Canvas& canvas, const View2D& view, const WorldRect& region, const SpriteLibrary* sprites);
  static RenderSystem& Get();
  size_t RendererCount() const { return renderers_.size(); }

 private:
  friend class Renderer;
  friend class ScreenOverlay;
  friend class Camera;
  std::vector<Renderer*> renderers_;
  std::vector<ScreenOverlay*> overlays_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> sorted_;
  std::vector<Renderer*> region_;  // DrawRegion's, drawn while sorted_ is in use
  uint64_t nextOrder_ = 1;
  // The scenery picture: its layer, the canvas and the view it was drawn for, what it holds.
  void DrawScenery(RenderContext& ctx, float w, float h);
  Canvas* sceneryCanvas_ = nullptr;
  LayerId sceneryLayer_ = 0;
  int sceneryW_ = 0, sceneryH_ = 0;
  uint64_t sceneryKey_ = 0;
  Vec2 sceneryCenter_;
  float sceneryPpu_ = 0;
  std::vector<Renderer*> scenery_;
  int sceneryPaints_ = 0;
  uint64_t sceneryFrame_ = 0;
 public:
  // How many times the scenery picture was drawn (tests, benchmarks).
  int sceneryPaints() const { return sceneryPaints_; }
};

}  // namespace rb
