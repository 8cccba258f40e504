/*
 * Builds the arena's share of a match scene in one call and returns pointers to its main pieces.
 * The camera comes first, in a build scope of its own, because the borders take their position
 * from it at the end. Backgrounds and weathers become children of two root objects in the order of
 * Styles() and Weathers(), so an index into either list also picks the matching object. Only
 * background 0 starts active, and the weathers start switched off.
 */
#include "arena/ArenaScene.h"

#include <string>

#include "arena/ArenaStyle.h"
#include "arena/BackgroundArt.h"
#include "arena/BackgroundController.h"
#include "arena/CameraFit.h"
#include "arena/CameraShakeController.h"
#include "arena/CreateEdge.h"
#include "arena/WeatherEffect.h"
#include "arena/WeatherSelector.h"
#include "engine/runtime/Renderers.h"
#include "engine/scene/World.h"

namespace rb::arena {

ArenaScene BuildArenaScene(World& w) {
  ArenaScene out;
  {
    // The camera is complete (and sized to the screen) before anything measures it.
    BuildScope scope(w);
    out.camera = &BuildShakingCamera(w, kCameraPosition, kCameraSize);
    out.camera->backgroundColor = GetStyle(0).skyBottom;
    if (auto* fit = out.camera->GetComponent<FitArenaCamera>()) {
      // The view's bottom edge lies at 3.2 - 5.6 = -2.4, so with the floor at 0 the depth is 2.4.
      fit->arena.floorDepth = kFloorY - (kCameraPosition.y - kCameraSize);
      out.fit = fit;
    }
  }
  BuildScope scope(w);
  GameObject& bgRoot = w.CreateObject("Backgrounds");
  out.backgrounds = &bgRoot.AddComponent<BackgroundController>();
  const auto& styles = Styles();
  for (size_t i = 0; i < styles.size(); ++i) {
    GameObject& bg = w.CreateObject("Background " + std::to_string(i), &bgRoot.transform());
    bg.AddComponent<BackgroundArt>().style = styles[i];
    bg.SetActive(i == 0);
    out.backgrounds->bgs.push_back(&bg);
  }

  GameObject& wRoot = w.CreateObject("Weathers");
  out.weather = &wRoot.AddComponent<WeatherSelector>();
  for (const WeatherDef& def : Weathers()) {
    GameObject& g = w.CreateObject("Weather " + def.name, &wRoot.transform());
    auto& fx = g.AddComponent<ParticleEffect>();
    fx.settings = def.particles;
    // Forced on, so a looping value read from the file has no effect here.
    fx.settings.looping = true;
    fx.sortingLayerName = "Background";
    fx.sortingOrder = 10;
    fx.directionFromTransform = true;
    auto& we = g.AddComponent<WeatherEffect>();
    we.from = def.from;
    we.particles = &fx;
    g.SetActive(false);
    out.weather->weathers.push_back(&g);
  }

  GameObject& edge = w.CreateObject("CreateEdge");
  const Vec3 c = out.camera->transform().position();
  // x is 0, the play plane that PlanePoint() lays points in; y and z follow the camera, which
  // itself stands at x = -10.
  edge.transform().SetPosition({0, c.y, c.z});
  auto& ce = edge.AddComponent<CreateEdge>();
  ce.camera = out.camera;
  // The arena is the same on every screen: its borders frame what a 16:9 screen shows.
  ce.frameHalfSize = {kCameraSize * 16.0f / 9.0f, kCameraSize};
  out.edge = &ce;
  return out;
}

}  // namespace rb::arena
