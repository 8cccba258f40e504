// One headless 1280x720 frame in SDL's software renderer: 200 thick lines, 50 shapes
// (polygons and circles), 20 text labels, over a static background that is either
// copied from a cached layer or drawn again every frame. Times are per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/render/RenderDevice.h"

namespace {

using namespace rb;

// The drawing list of one frame, built once in the constructor and only read afterwards. The fixed
// seed of 42 is meant to give each run the same shapes, so the cached and uncached figures compare
// like with like.
struct Scene {
  struct LineItem {
    Vec2 a, b;
    float width;
    Color color;
  };
  std::vector<LineItem> lines;
  std::vector<std::vector<Vec2>> polygons;
  std::vector<std::pair<Vec2, float>> circles;
  std::vector<std::string> labels;

  Scene() {
    Random r(42);
    // The loops share one generator, so an extra draw here would also move the polygons and
    // circles made after it.
    for (int i = 0; i < 200; ++i) {  // limb-sized strokes, as stickmen are drawn
      const Vec2 a{r.Range(40.0f, 1240.0f), r.Range(40.0f, 680.0f)};
      const float angle = r.Range(0.0f, 2 * kPi), len = r.Range(20.0f, 80.0f);
      // Starts stay 40 px inside the frame but lengths reach 80, so a stroke may run past the
      // edge: from x = 1240 pointing right, it can end at 1320.
      lines.push_back({a, a + Vec2{std::cos(angle), std::sin(angle)} * len, r.Range(6.0f, 14.0f),
                       Color(r.Value(), r.Value(), r.Value(), 1)});
    }
    for (int i = 0; i < 25; ++i) {  // weapon-like silhouettes, some concave
      const Vec2 c{r.Range(60.0f, 1220.0f), r.Range(60.0f, 660.0f)};
      // One nine-point outline moved to c, with inward corners at (-5, 6) and (-15, 6), so filling
      // it as a convex shape would give the wrong area.
      polygons.push_back({c + Vec2{-30, -6}, c + Vec2{25, -6}, c + Vec2{30, 0}, c + Vec2{25, 6}, c + Vec2{-5, 6},
                          c + Vec2{-8, 20}, c + Vec2{-18, 20}, c + Vec2{-15, 6}, c + Vec2{-30, 6}});
      circles.push_back({{r.Range(40.0f, 1240.0f), r.Range(40.0f, 680.0f)}, r.Range(5.0f, 30.0f)});
    }
    for (int i = 0; i < 20; ++i) labels.push_back("Player " + std::to_string(i) + " [FFD700]" + std::to_string(100 * i) + "[-]");
  }
};

// Painted back to front: the gradient covers the whole 1280x720 first, then the hills and the
// boxes go over it. The cached layer and the direct path both call this, which keeps their
// pictures the same.
void DrawBackground(Canvas& c) {
  c.VerticalGradient({0, 0, 1280, 720}, Color::Rgb255(40, 60, 110), Color::Rgb255(150, 180, 220));
  c.FillPolygon(std::vector<Vec2>{{0, 600}, {200, 520}, {420, 580}, {640, 500}, {900, 560}, {1280, 520}, {1280, 720}, {0, 720}},
                Color::Rgb255(60, 80, 70));
  for (int i = 0; i < 8; ++i) c.FillRoundedRect({80.0f + i * 150.0f, 430, 90, 60}, 10, Color::Rgb255(70, 90, 120));
}

void DrawMoving(Canvas& c, const Scene& s) {
  for (const auto& l : s.lines) c.Line(l.a, l.b, l.width, l.color);
  for (const auto& p : s.polygons) c.FillPolygon(p, Color::Rgb255(50, 50, 50));
  for (const auto& [center, radius] : s.circles) c.FillCircle(center, radius, Color::Rgb255(230, 40, 40));
  TextStyle style;
  for (size_t i = 0; i < s.labels.size(); ++i) {
    // Five labels to a row, 250 px apart, rows 40 px apart: label 7 is column 2, row 1, at (520,
    // 60).
    c.Text(s.labels[i], {20.0f + static_cast<float>(i % 5) * 250.0f, 20.0f + static_cast<float>(i / 5) * 40.0f}, style);
  }
}

// Arguments: cached background layer (1/0), smoothed edges (1/0).
void BM_RenderFrame(benchmark::State& state) {
  log::SetConsole(false);
  RenderConfig cfg;
  cfg.headless = true;
  cfg.antiAlias = state.range(1) != 0;
  auto dev = RenderDevice::Create(cfg);
  if (!dev) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Canvas& c = dev->GetCanvas();
  const bool cached = state.range(0) != 0;
  LayerId layer = 0;
  // The layer is filled before the timed loop, so a cached run pays only for copying it. Without
  // caching, layer stays 0 and is not drawn.
  if (cached) {
    layer = c.CreateLayer(1280, 720, true);
    c.BeginLayer(layer);
    DrawBackground(c);
    c.EndLayer();
  }
  // Built outside the loop to keep the random draws and string building out of the frame times.
  const Scene scene;
  for (auto _ : state) {
    dev->BeginFrame(Color::Black());
    if (cached) c.DrawLayer(layer, {0, 0, 1280, 720});
    else DrawBackground(c);
    DrawMoving(c, scene);
    dev->EndFrame();
  }
  state.counters["geometry_calls"] = c.Stats().geometryCalls;
  state.counters["rect_calls"] = c.Stats().rectCalls;
  state.counters["triangles"] = c.Stats().triangles;
  state.SetLabel(std::string(cached ? "layer" : "no layer") + (cfg.antiAlias ? ", smoothed" : ", hard edges"));
}
BENCHMARK(BM_RenderFrame)->ArgsProduct({{1, 0}, {1, 0}})->ArgNames({"layer", "aa"})->Unit(benchmark::kMillisecond);

// The background alone, to see what the layer saves.
void BM_BackgroundOnly(benchmark::State& state) {
  log::SetConsole(false);
  RenderConfig cfg;
  cfg.headless = true;
  auto dev = RenderDevice::Create(cfg);
  if (!dev) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Canvas& c = dev->GetCanvas();
  // Made even for the uncached run, so the two runs differ only inside the loop.
  const LayerId layer = c.CreateLayer(1280, 720, true);
  c.BeginLayer(layer);
  DrawBackground(c);
  c.EndLayer();
  const bool cached = state.range(0) != 0;
  for (auto _ : state) {
    // Clearing and ending the frame are timed in both runs; subtract one from the other to get the
    // layer's saving.
    dev->BeginFrame(Color::Black());
    if (cached) c.DrawLayer(layer, {0, 0, 1280, 720});
    else DrawBackground(c);
    dev->EndFrame();
  }
}
BENCHMARK(BM_BackgroundOnly)->Arg(1)->Arg(0)->ArgName("layer")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
