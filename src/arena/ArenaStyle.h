// The five looks of the arenas (content/arena/styles.json): a palette for ground,
// platforms and hazards, the layered scenery behind the fight, and the weathers that
// suit the style. The weathers themselves are in content/arena/weather.json.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/Math.h"
#include "engine/render/ParticleSettings.h"

namespace rb::arena {

// One silhouette layer of a background. Positions and sizes are fractions of the screen
// height (y from the top), so the scenery fits any screen shape.
struct SceneryLayer {
  // "disc", "hills", "peaks", "city", "pines", "dots", "clouds", "band", "pillars", "rays", "abyss"
  std::string kind;
  Color color = Color::White();
  Color color2 = Color::Clear();  // a second colour (windows, glow, trunks)
  float base = 0.7f;    // baseline, from the top
  float height = 0.1f;  // typical height of a feature
  float count = 6;      // features across the screen
  float size = 0.05f;   // radius or width of a feature
  Vec2 pos{0.5f, 0.3f};  // for a single feature: x across the width, y from the top
  int seed = 1;
};

struct ArenaStyle {
  std::string name = "plain";
  Color skyTop = Color::Rgb255(90, 150, 220), skyBottom = Color::Rgb255(190, 220, 240);
  Color ground = Color::Rgb255(90, 70, 60), groundTop = Color::Rgb255(110, 190, 90);
  Color platform = Color::Rgb255(110, 90, 75), platformTop = Color::Rgb255(130, 200, 100);
  Color outline = Color::Rgb255(40, 30, 30);
  Color metal = Color::Rgb255(150, 160, 170);
  Color accent = Color::Rgb255(255, 200, 40);   // warning stripes
  Color hazard = Color::Rgb255(230, 50, 40);    // red glow, hot surfaces, lasers
  Color decor = Color::Rgb255(60, 140, 70), decor2 = Color::Rgb255(200, 90, 120);
  std::string decorKind = "grass";  // what grows on the ground's top strip
  std::vector<SceneryLayer> scenery;
  std::vector<std::string> weathers;
};

struct WeatherDef {
  std::string name;
  // "top": falls through the view; "bottom": rises; "left"/"right": blows across.
  std::string from = "top";
  ParticleSettings particles;
};

constexpr int kStyleCount = 5;

// Loaded on first use; a missing or broken file is logged and plain defaults are used.
const std::vector<ArenaStyle>& Styles();
// Style `index`, or style 0 (with a log line) when there is no such style.
const ArenaStyle& GetStyle(int index);
const std::vector<WeatherDef>& Weathers();
// Index of the named weather in Weathers(), -1 when unknown.
int WeatherIndex(std::string_view name);
// The style's weathers as indices of Weathers() (unknown names dropped with a log line).
std::vector<int> StyleWeatherIds(int style);

ArenaStyle StyleFromJson(const nlohmann::json& j, std::string_view source);
// Drops the loaded styles and weathers, so the next use reads the files again.
void ReloadStyles();

}  // namespace rb::arena
