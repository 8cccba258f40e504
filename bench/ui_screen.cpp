// A busy screen of the toolkit drawn offscreen at 1280x720 in SDL's software renderer: a
// scrolling grid of 20 shop cards (each a button with a weapon icon, a name, a price and
// some with a badge) under a pop-up with its mask, title, text and two buttons, over a
// cached backdrop. Times are per frame: the widgets' update (input, layout, tweens) and
// the drawing. The backdrop alone is measured too, to see what the widgets cost.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Popup.h"
#include "engine/ui/Root.h"
#include "engine/ui/ScrollView.h"

namespace {

using namespace rb;
using namespace rb::gui;

void BuildBusyScreen(Root& root, bool withPopup) {
  auto& shop = root.top().Add<Screen>("shop");
  shop.layout = Layout::Fill();
  auto& list = shop.Add<ScrollView>("cards", ScrollView::Axis::Vertical);
  list.layout = Layout::Fill(40);
  Grid& g = list.content();
  g.lines = 5;
  g.cell = {216, 150};
  g.spacing = {16, 16};
  const char* sprites[] = {"weapon_pistol", "weapon_uzi", "weapon_shotgun", "weapon_rifle", "weapon_sniper"};
  for (int i = 0; i < 20; ++i) {
    auto& card = g.Add<Button>("card" + std::to_string(i), "", ButtonKind::Custom);
    card.color = CurrentTheme().card;
    auto& pic = card.Add<Icon>("", sprites[i % 5]);
    pic.layout = Layout::At(0.5f, 0, {140, 56}, {0, 10});
    auto& name = card.Add<Label>("", "Weapon " + std::to_string(i + 1));
    name.layout = Layout::At(0.5f, 1, {190, 34}, {0, -40});
    name.bold = true;
    name.size = 26;
    auto& price = card.Add<Label>("", "[FFD700]" + std::to_string(250 * (i + 1)) + "[-] coins");
    price.layout = Layout::At(0.5f, 1, {190, 30}, {0, -8});
    price.size = 24;
    if (i % 3 == 0) card.badge = "new";
  }
  if (!withPopup) return;
  auto& popup = root.top().Add<Popup>("buy", Vec2{560, 340});
  auto& title = popup.card().Add<Label>("", "Buy the Sniper?");
  title.layout = Layout::At(0.5f, 0, {500, 60}, {0, 24});
  title.bold = true;
  title.size = 44;
  auto& body = popup.card().Add<Label>("", "It pierces armour and [00FF00]one-shots[-] at full charge.");
  body.layout = Layout::At(0.5f, 0, {480, 80}, {0, 96});
  body.wrap = true;
  auto& yes = popup.card().Add<Button>("yes", "BUY  [FFD700]1.250", ButtonKind::Primary);
  yes.layout = Layout::At(1, 1, {250, 88}, {-28, -28});
  auto& no = popup.card().Add<Button>("no", "No thanks", ButtonKind::Quiet);
  no.layout = Layout::At(0, 1, {200, 60}, {28, -40});
  popup.SetShown(true);
}

// Argument: with the pop-up over the grid (1) or the grid alone (0).
void BM_UiScreen(benchmark::State& state) {
  log::SetConsole(false);
  RenderConfig cfg;
  cfg.headless = true;
  auto dev = RenderDevice::Create(cfg);
  if (!dev) {
    state.SkipWithError("no headless renderer");
    return;
  }
  SpriteLibrary sprites;
  sprites.LoadFolder(std::string(RB_CONTENT_DIR) + "/sprites");
  Canvas& c = dev->GetCanvas();
  const LayerId backdrop = c.CreateLayer(1280, 720, true);
  c.BeginLayer(backdrop);
  c.VerticalGradient({0, 0, 1280, 720}, Color::Rgb255(74, 150, 230), Color::Rgb255(170, 214, 250));
  c.FillRect({0, 560, 1280, 160}, Color::Rgb255(132, 88, 56));
  c.EndLayer();
  World world;
  Root root(world.time());
  BuildBusyScreen(root, state.range(0) != 0);
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    root.Update(nullptr, 1280, 720);
    dev->BeginFrame(Color::Black());
    c.DrawLayer(backdrop, {0, 0, 1280, 720});
    root.Draw(c, &sprites);
    dev->EndFrame();
  }
  state.counters["geometry_calls"] = c.Stats().geometryCalls;
  state.counters["text_copies"] = c.Stats().textureCopies;
  state.counters["triangles"] = c.Stats().triangles;
}
BENCHMARK(BM_UiScreen)->Arg(1)->Arg(0)->ArgName("popup")->Unit(benchmark::kMillisecond);

void BM_UiBackdropOnly(benchmark::State& state) {
  log::SetConsole(false);
  RenderConfig cfg;
  cfg.headless = true;
  auto dev = RenderDevice::Create(cfg);
  if (!dev) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Canvas& c = dev->GetCanvas();
  const LayerId backdrop = c.CreateLayer(1280, 720, true);
  c.BeginLayer(backdrop);
  c.VerticalGradient({0, 0, 1280, 720}, Color::Rgb255(74, 150, 230), Color::Rgb255(170, 214, 250));
  c.EndLayer();
  for (auto _ : state) {
    dev->BeginFrame(Color::Black());
    c.DrawLayer(backdrop, {0, 0, 1280, 720});
    dev->EndFrame();
  }
}
BENCHMARK(BM_UiBackdropOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
