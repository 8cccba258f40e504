// Plays a local versus headless with an autopilot in every seat (each pressing its own
// player's controls, as a person on their own device would) and reports its rounds: who
// won each, how long it took, the kills and what caused them, and the health checks.
#pragma once

#include <cstdint>
#include <string>

namespace rb {
class Application;
}

namespace rb::sim {

struct VersusOptions {
  int fighters = 4;         // 2 to 4
  int roundsToWin = 5;      // the match is first to this many round wins
  uint64_t seed = 1;
  std::string report;       // JSON file to write
  float maxMinutes = 120;   // simulated minutes after which the run gives up on the match
  // "join", "round", "scoreboard" or "results": the run stops once that screen has been up
  // for a moment (a round: a few seconds into its fight) and saves `screenshot`.
  std::string holdScreen;
  std::string screenshot;
  bool printSummary = false;
};

// Returns the process exit code (0 when the report was written).
int RunVersus(Application& app, const VersusOptions& options);

}  // namespace rb::sim
