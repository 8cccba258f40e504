// Plays the tutorial headless with the autopilot at the controls, from the welcome to the
// completion pop-up, presses the pop-up's button and stops once the menu shows. Each step
// is driven with the controls a person would press; the report says when each was done.
#pragma once

#include <cstdint>
#include <string>

namespace rb {
class Application;
}

namespace rb::sim {

struct TutorialOptions {
  uint64_t seed = 1;
  std::string report;       // JSON file to write
  float maxMinutes = 5;     // simulated minutes before the run gives up (exit 3)
  // A picture of every step's panel (and of the completion pop-up) once it has come in,
  // named after this file with the step added ("shot.png": "shot-move.png"), and of the
  // menu at the end as the file itself.
  std::string screenshot;
};

// 0 once the menu shows after the tutorial; 3 when it was not done in time; 1 when the
// program could not open the tutorial or write the report.
int RunTutorial(Application& app, const TutorialOptions& options);

}  // namespace rb::sim
