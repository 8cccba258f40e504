// Plays quick-mode matches headless with an autopilot at the controls and reports what
// happened, match by match. The autopilot presses the same controls a person would and
// answers the screens through the operations their buttons call.
#pragma once

#include <cstdint>
#include <string>

namespace rb {
class Application;
}

namespace rb::sim {

struct Options {
  int matches = 1;
  int level = 1;
  uint64_t seed = 1;
  std::string report;       // JSON file to write
  float maxMinutes = 10;    // simulated minutes before a match counts as "Timeout"
  bool acceptRevival = true;  // take the first paid revival offer of each match
  // Stop after this many frames (of the first match) and save the last frame as a PNG.
  int64_t stopAfterFrames = -1;
  std::string screenshot;
  // A picture of the first match's fight, taken this many simulated seconds into it (or
  // at its end, if it ends sooner), saved as a PNG.
  std::string fightShot;
  double fightShotAtSeconds = 12;
  // Prints a few lines for a person: each match's result, waves, kills and coins earned,
  // and where the picture went.
  bool printSummary = false;
  // "pregame", "revival" or "end": that screen is left unanswered, and the run stops (with
  // its screenshot) once it has been up for a moment; stopAfterFrames still bounds the run.
  std::string holdScreen;
};

// Returns the process exit code (0 when the report was written).
int Run(Application& app, const Options& options);

}  // namespace rb::sim
