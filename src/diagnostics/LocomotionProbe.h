// Measures how the stickman stands, runs, jumps, falls, gets up, turns, wall-jumps and
// rides a platform, each in a small world of its own, through the real components, and
// checks the numbers against what the game needs.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb {

struct StickmanDef;

namespace probe {

struct ScenarioResult {
  std::string name;
  nlohmann::ordered_json numbers;
  bool pass = false;
};

std::vector<ScenarioResult> RunLocomotion(const StickmanDef& def);
// Eight frames of the stickman standing, running, stopping, jumping and landing, side by
// side in one PNG (4 x 2 frames of 320 x 240).
bool RenderStrip(const StickmanDef& def, const std::string& path);
// The results as a JSON array of {name, numbers..., pass}.
nlohmann::ordered_json ToJson(const std::vector<ScenarioResult>& results);

}  // namespace probe
}  // namespace rb
